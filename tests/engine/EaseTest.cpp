// Easing curves: exact ends, the in / out / in-out relations, and which curves may overshoot.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Ease.h"

using namespace engine;

namespace {

struct Family {
    const char* name;
    Ease in;
    Ease out;
    Ease inOut;
    bool leavesRange;  // overshoots below 0 or above 1 on the way
    // Separate from leavesRange: Bounce stays between 0 and 1 but still turns back on the way.
    bool monotonic;
};

constexpr std::array<Family, 10> kFamilies{{
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, false, true},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, false, true},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, false, true},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, false, true},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, false, true},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, false, true},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, false, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, true, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, true, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false, false},
}};

class EaseFamilyTest : public ::testing::TestWithParam<Family> {};

// Compared without a tolerance, so a curve whose formula only comes close has to treat its ends
// specially: 2^(10(t - 1)) is still about 0.00098 at t = 0.
TEST_P(EaseFamilyTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    const Family& f = GetParam();
    for (const Ease ease : {f.in, f.out, f.inOut}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << "time before the start is the start";
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << "time after the end is the end";
    }
}

TEST_P(EaseFamilyTest, OutMirrorsInAndInOutIsPointSymmetric) {
    const Family& f = GetParam();
    // Goes from 0.05 to 0.95, as the ends are checked exactly elsewhere. For Quad at t = 0.25, out
    // is 1 - 0.75^2 = 0.4375.
    for (int i = 1; i < 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        SCOPED_TRACE(t);
        EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-5f);
        EXPECT_NEAR(EaseValue(f.inOut, 1.0f - t), 1.0f - EaseValue(f.inOut, t), 1e-5f);
    }
    EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f);
}

TEST_P(EaseFamilyTest, OnlyOvershootingCurvesLeaveTheRangeAndSmoothOnesNeverTurnBack) {
    const Family& f = GetParam();
    for (const Ease ease : {f.in, f.out, f.inOut}) {
        bool outside = false;
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(ease, static_cast<float>(i) / 1000.0f);
            // The margin of 1e-6 keeps rounding near the ends from counting as an overshoot.
            outside = outside || v < -1e-6f || v > 1.0f + 1e-6f;
            if (f.monotonic) {
                EXPECT_GE(v, previous - 1e-6f) << "curve " << static_cast<int>(ease) << " turned back at " << i;
            }
            previous = v;
        }
        // Works both ways: Back and Elastic must leave the range in each of their three forms, and
        // the others must not in any.
        EXPECT_EQ(outside, f.leavesRange) << "curve " << static_cast<int>(ease);
    }
}

// The family's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(, EaseFamilyTest, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& c) { return std::string(c.param.name); });

struct Point {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, KnownPointsOfTheCurves) {
    const Point points[] = {
        {Ease::Linear, 0.0f, 0.0f},
        {Ease::Linear, 1.0f, 1.0f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    // Values worked out by hand pin each curve to its own formula, which the symmetry tests cannot
    // do, as they would also pass with two families swapped. InOutCubic at 0.25 is 4 * 0.25^3 =
    // 0.0625, InExpo at 0.5 is 2^-5 = 0.03125, OutSine at 1/3 is sin(30 degrees) = 0.5, and
    // OutBounce first touches 1 at 1/2.75.
    for (const Point& p : points) {
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << "curve " << static_cast<int>(p.ease) << " at " << p.t;
    }
}

}  // namespace
