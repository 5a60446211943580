// The range's numbers as the player reads them: points with two decimals, a pass decided on that
// shown value with equality passing, the countdown in whole seconds that never goes below zero.
#include "game/modes/range/RangeNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(RangeNumbersTest, PointsShowTwoDecimalsAndPassOnTheShownValue) {
    const struct {
        float points;
        int needed;
        const char* shown;
        bool reached;
    } cases[] = {
        {0.0f, 30, "0.00", false},      {17.35f, 30, "17.35", false}, {29.99f, 30, "29.99", false},
        {30.0f, 30, "30.00", true},     {29.995f, 30, "30.00", true},  // shown as 30.00, so it passes
        {29.9949f, 30, "29.99", false}, {31.2f, 30, "31.20", true},   {7.478f, 0, "7.48", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RangeNumbers::FormatPoints(c.points), c.shown) << c.points;
        EXPECT_EQ(RangeNumbers::Reached(c.points, c.needed), c.reached) << c.points << " of " << c.needed;
    }
}

TEST(RangeNumbersTest, TheTimerRoundsHalfAwayFromZeroAndNeverShowsANegativeNumber) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{30.0f, "30"}, {7.6f, "8"}, {7.5f, "8"},   {7.49f, "7"}, {2.5f, "3"},
                 {0.4f, "0"},   {0.0f, "0"}, {-0.01f, "0"}, {-0.6f, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RangeNumbers::FormatTimer(c.seconds), c.shown) << c.seconds;
    }
}

}  // namespace
