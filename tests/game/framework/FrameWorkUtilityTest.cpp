// The shared helpers: the exception line, panel fades and random picks.
#include "game/framework/FrameWorkUtility.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

// The prefix and the message are joined without a space, and the line goes out as an error.
TEST(FrameWorkUtilityTest, LogsTheExceptionsMessage) {
    auto log = std::make_shared<engine::MemorySink>();
    const engine::ScopedLogSink scoped{log};
    FrameWorkUtility::Log(std::runtime_error("clip gone"));
    ASSERT_EQ(log->Lines().size(), 1U);
    EXPECT_EQ(log->Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log->Lines()[0].text, "[Exception]clip gone");
}

// A fade of 0.5 s takes 30 frames, so after 15 the alpha is between the ends. Touches switch at
// the call itself, not when the fade is done.
TEST(FrameWorkUtilityTest, SetActiveReplacesARunningFadeAndSetsTouches) {
    engine::Runtime rt;
    auto& group = rt.scene().CreateObject("popup").AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.blocksRaycasts = false;

    FrameWorkUtility::SetActive(group, true, 0.5f);
    EXPECT_TRUE(group.blocksRaycasts);
    rt.RunFrames(15);
    const float halfway = group.Alpha();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);

    FrameWorkUtility::SetActive(group, false, 0.5f);
    EXPECT_FALSE(group.blocksRaycasts);
    // Forty frames outlast both fades. Had the first one gone on beside the second, the two would
    // have fought over the alpha.
    rt.RunFrames(40);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f) << "the fade in was stopped, not left to finish";

    // With no duration the alpha is final on return; no frame is run before the check.
    FrameWorkUtility::SetActive(group, true, 0.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
}

// Each of the six values is expected about 1000 times in 6000 picks. The margin of 150 is some
// five standard deviations, and the fixed seed makes the run repeatable.
TEST(FrameWorkUtilityTest, PickRandomIsUniformAndStaysInside) {
    FrameWorkUtility::SeedRandom(7);
    const std::vector<int> source{10, 11, 12, 13, 14, 15};
    std::array<int, 6> counts{};
    constexpr int kPicks = 6000;
    for (int i = 0; i < kPicks; ++i) {
        const std::optional<int> pick = FrameWorkUtility::PickRandom(source);
        ASSERT_TRUE(pick.has_value());
        ASSERT_GE(*pick, 10);
        ASSERT_LE(*pick, 15);
        ++counts[static_cast<std::size_t>(*pick - 10)];
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, kPicks / 6, 150);
    }
    EXPECT_EQ(FrameWorkUtility::PickRandom(std::vector<int>{42}), 42);
}

TEST(FrameWorkUtilityTest, PickRandomFromNothingIsNone) {
    // The unlock offer picks among the guns still locked; with all of them open the list is empty.
    const std::vector<const char*> none;
    EXPECT_EQ(FrameWorkUtility::PickRandom(none), std::nullopt);
    EXPECT_TRUE(FrameWorkUtility::PickRandom(none, 3).empty());

    // Asking for nothing leaves the stream where it was: a seeded run replays the same later picks.
    const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8};
    FrameWorkUtility::SeedRandom(11);
    const std::optional<int> first = FrameWorkUtility::PickRandom(source);
    // The same seed again, now with an empty pick in between. If that pick drew a number, the next
    // one would use the second number of the stream and could differ from `first`.
    FrameWorkUtility::SeedRandom(11);
    (void)FrameWorkUtility::PickRandom(std::vector<int>{});
    EXPECT_EQ(FrameWorkUtility::PickRandom(source), first);
}

TEST(FrameWorkUtilityTest, PickRandomCountTakesDistinctElements) {
    FrameWorkUtility::SeedRandom(3);
    const std::vector<int> source{1, 2, 3, 4, 5};
    const std::vector<int> three = FrameWorkUtility::PickRandom(source, 3);
    ASSERT_EQ(three.size(), 3U);
    // A set drops repeats, so a size of three proves that no element was taken twice.
    EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3U);
    for (const int v : three) {
        EXPECT_TRUE(v >= 1 && v <= 5);
    }
    // Asking for nine out of five gives all five: the count is capped and no element is repeated
    // to fill it up.
    EXPECT_EQ(FrameWorkUtility::PickRandom(source, 9).size(), source.size());

    FrameWorkUtility::SeedRandom(3);
    EXPECT_EQ(FrameWorkUtility::PickRandom(source, 3), three) << "a seed replays the same picks";
}

}  // namespace
