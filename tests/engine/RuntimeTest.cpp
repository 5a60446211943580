// The frame loop: the order of its steps, the clocks, and the background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Drives a Runtime frame by frame and records what its steps do, in a shared text log or in
// counters. Probe and Doomed write their callbacks to the log, next to the entries of the
// runtime's hooks, timers and posted calls, so one comparison checks the whole order of a frame.
// The log pointer must be set before the first frame, because OnStart writes through it. The other
// tests check the clocks and what stops, goes on or is dropped between PushBackground and
// PopBackground.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    std::vector<bool> pauses;
    void OnStart() override { log->push_back("start"); }
    void OnUpdate() override {
        ++updates;
        log->push_back("update");
    }
    void OnPause(bool paused) override { pauses.push_back(paused); }
    Routine Resume() {
        co_await WaitFrame{};
        log->push_back("routine");
    }
};

// Kept apart from Probe because its object is destroyed in the first frame, while the probe has to
// live on into the second.
struct Doomed : Component {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override { log->push_back("destroy"); }
};

TEST(RuntimeTest, OneFrameRunsItsStepsInOrder) {
    std::vector<std::string> log;
    Runtime rt;
    auto& probe = rt.scene().CreateObject("probe").AddComponent<Probe>();
    probe.log = &log;
    auto& doomed = rt.scene().CreateObject("doomed").AddComponent<Doomed>();
    doomed.log = &log;

    // The routine runs to its frame wait right here without logging, so its entry comes from the
    // first frame, after the update.
    probe.StartRoutine(probe.Resume());
    rt.onUiInput = [&] { log.push_back("ui"); };
    rt.SetDrawingEnabled(true);
    rt.onDraw = [&](const DrawList&) { log.push_back("draw"); };
    rt.tweens().After(0.0, [&] { log.push_back("timer"); });
    rt.dispatcher().Post([&] {
        log.push_back("dispatch");
        // Posted while the queue is being worked off. It has to wait for the next frame, otherwise
        // a call that keeps posting itself would never let the frame end.
        rt.dispatcher().Post([&] { log.push_back("dispatch-next-frame"); });
    });
    // Destruction is deferred to the end of the frame, which is why its entry comes after the
    // draw.
    doomed.object().Destroy();

    rt.RunFrames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"ui", "start", "update", "routine", "timer", "dispatch", "draw", "destroy"}));
    log.clear();
    rt.RunFrames(1);
    // The start, the routine, the zero-delay timer and the destruction happen once and must not
    // come back.
    EXPECT_EQ(log, (std::vector<std::string>{"ui", "update", "dispatch-next-frame", "draw"}));
}

// Adding 1/60 six thousand times would gather rounding errors, while EXPECT_DOUBLE_EQ allows only
// 4 units in the last place. At half speed, 120 more frames add 2 s of unscaled time but 1 s of
// game time.
TEST(RuntimeTest, VirtualClockCountsWholeStepsWithoutDrift) {
    Runtime rt;
    rt.RunFrames(6000);
    EXPECT_EQ(rt.time().frameCount, 6000);
    EXPECT_DOUBLE_EQ(rt.time().unscaledTime, 100.0);
    EXPECT_DOUBLE_EQ(rt.time().time, 100.0);
    EXPECT_FLOAT_EQ(rt.time().deltaTime, 1.0f / 60.0f);
    rt.SetTimeScale(0.5f);
    rt.RunFrames(120);
    EXPECT_DOUBLE_EQ(rt.time().time, 101.0);
    EXPECT_DOUBLE_EQ(rt.time().unscaledTime, 102.0);
    EXPECT_FLOAT_EQ(rt.time().deltaTime, 0.5f / 60.0f);
}

TEST(RuntimeTest, WallClockStartsAtTheGivenMomentAndAdvancesEveryStep) {
    Runtime::Options options;
    options.startTime = ParseLocalDateTime("2026-12-30T21:00");
    ASSERT_TRUE(options.startTime);
    Runtime rt(options);
    // 5400 frames are 90 s, so the clock stands at 21:01:30; the local format leaves out the
    // seconds.
    rt.RunFrames(60 * 90);
    EXPECT_EQ(FormatLocalDateTime(rt.wallClock().NowUtc()), "2026-12-30 21:01");
    EXPECT_EQ(FormatUtcTimestamp(rt.wallClock().NowUtc()), "2026-12-30T21:01:30Z");  // tests run in UTC
}

TEST(RuntimeTest, ARealClockCanStartAtAGivenMoment) {
    Runtime::Options options;
    options.virtualClock = false;
    options.startTime = ParseLocalDateTime("2026-12-30T21:00");
    Runtime rt(options);
    // Real time passes between construction and this check, but the text stops at minutes, so a
    // short delay does not change it.
    EXPECT_EQ(FormatLocalDateTime(rt.wallClock().NowUtc()), "2026-12-30 21:00");
}

TEST(RuntimeTest, NothingAdvancesInTheBackgroundButTheWallClock) {
    std::vector<std::string> log;
    Runtime rt;
    auto& probe = rt.scene().CreateObject("probe").AddComponent<Probe>();
    probe.log = &log;
    int timerFired = 0;
    int ticks = 0;
    rt.AddTicker([&](double) { ++ticks; });
    std::vector<bool> backgroundHook;
    rt.onBackground = [&](bool b) { backgroundHook.push_back(b); };
    rt.RunFrames(10);
    rt.tweens().After(0.5, [&] { ++timerFired; });
    rt.tweens().DelayedCall(0.5, [&] { ++timerFired; });

    // A copy, so that it keeps the values from before the background while the runtime's own state
    // may change.
    const TimeState before = rt.time();
    const double wallBefore = rt.wallClock().Seconds();
    const int updatesBefore = probe.updates;
    rt.PushBackground();
    rt.RunFrames(120);
    EXPECT_TRUE(rt.InBackground());
    EXPECT_EQ(probe.updates, updatesBefore);
    EXPECT_EQ(rt.time().frameCount, before.frameCount);
    EXPECT_DOUBLE_EQ(rt.time().time, before.time);
    EXPECT_DOUBLE_EQ(rt.time().unscaledTime, before.unscaledTime);
    EXPECT_NEAR(rt.wallClock().Seconds() - wallBefore, 2.0, 1e-9);
    // 10 frames in the foreground and 120 in the background.
    EXPECT_EQ(ticks, 130) << "the platform keeps ticking in the background";
    EXPECT_EQ(timerFired, 0);
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true}));

    rt.PopBackground();
    rt.RunFrames(1);
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(backgroundHook, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe.updates, updatesBefore + 1);
    // Together with the frame above this makes 30 frames, exactly the 0.5 s of both waits; none of
    // the 2 s in the background was counted.
    rt.RunFrames(29);
    EXPECT_EQ(timerFired, 2) << "both waits resume where they stood";
}

// Pushes are counted, so the first pop leaves one reason standing. Of the three frames run, only
// the last is in the foreground, hence a frame count of 1.
TEST(RuntimeTest, OverlappingBackgroundReasonsEndWithTheLast) {
    Runtime rt;
    rt.PushBackground();
    rt.PushBackground();
    rt.RunFrames(1);
    rt.PopBackground();
    rt.RunFrames(1);
    EXPECT_TRUE(rt.InBackground());
    rt.PopBackground();
    rt.RunFrames(1);
    EXPECT_FALSE(rt.InBackground());
    EXPECT_EQ(rt.time().frameCount, 1);
}

TEST(RuntimeTest, APressHeldWhenTheGameLeftIsDroppedButOneMadeOnReturnArrives) {
    Runtime rt;
    rt.input().QueuePointerDown({5, 5});
    rt.RunFrames(1);
    ASSERT_TRUE(rt.input().PointerHeld());
    rt.PushBackground();
    rt.RunFrames(2);
    rt.PopBackground();
    rt.RunFrames(1);
    // The release may have happened while the game was away, so a press kept from before could
    // stay held forever.
    EXPECT_FALSE(rt.input().PointerHeld());

    rt.PushBackground();
    rt.RunFrames(1);
    rt.PopBackground();
    // Queued after the pop but before the next frame. Dropping old input must not empty the queue
    // during that frame, or this press would be lost.
    rt.input().QueuePointerDown({7, 7});
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerDown()) << "the first frame back sees a press made for it";
}

TEST(RuntimeTest, ATapQueuedAsTheGameLeavesIsKeptForWhatShowsMeanwhile) {
    // A card that sends the game to the background takes its own input while it is up: a tap
    // queued in the very step the game leaves must still be there for it.
    Runtime rt;
    rt.RunFrames(1);
    rt.PushBackground();
    rt.input().QueuePointerDown({9, 9});
    rt.RunFrames(1);
    ASSERT_TRUE(rt.InBackground());
    // The background step left the queue alone, so the test begins an input frame itself, in place
    // of whatever is shown meanwhile, and finds the tap there.
    rt.input().BeginFrame();
    EXPECT_TRUE(rt.input().PointerDown());
}

// The old scale stays in force: the value is neither taken nor clamped to 0, which would freeze
// game time.
TEST(RuntimeTest, AFailedTimeScaleIsRefused) {
    Runtime rt;
    rt.SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(rt.time().timeScale, 1.0f);
}

}  // namespace
