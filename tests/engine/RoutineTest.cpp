// Timed routines: game-time and real-time waits under time scales, frames, conditions, stops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Runtime.h"

using namespace engine;

namespace {

// Runs coroutines on a Host component and checks at which frame they go on, with steps of 1/60 s.
// StartRoutine runs the body up to its first wait at once; after that RunFrames resumes it when
// the wait is over, and the Host notes the current frame number in wakes. Waits differ in what
// they follow: scaled time, unscaled time, the next frame or a condition. The later tests cover
// how a routine ends, through its handle, its owner's state or its own body, and what its frame
// releases then.
struct Host : Component {
    std::vector<std::int64_t> wakes;  // frame numbers at which the routine went on

    Routine GameWait(double seconds) {
        co_await WaitSeconds{seconds};
        wakes.push_back(Time().frameCount);
    }
    Routine RealWait(double seconds) {
        co_await WaitRealSeconds{seconds};
        wakes.push_back(Time().frameCount);
    }
    // Never finishes by itself, so it suits the stop tests: it goes on until its handle or its
    // owner stops it.
    Routine Ticker() {
        for (;;) {
            co_await WaitFrame{};
            wakes.push_back(Time().frameCount);
        }
    }
    Routine Repeating(double seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds{seconds};
            wakes.push_back(Time().frameCount);
        }
    }
};

// Each test gets a new fixture, so frame numbers start from 0. The runtime must stay declared
// before host, since members are initialised in order of declaration and host is created in its
// scene.
struct RoutineTest : ::testing::Test {
    Runtime rt;
    Host& host = rt.scene().CreateObject("host").AddComponent<Host>();
};

struct TimeScaleCase {
    float timeScale;
    double seconds;
    // Seconds * 60 / timeScale, so 0.5 s at double speed is frame 15. A negative value means that
    // the routine must not wake at all.
    std::int64_t expectedFrame;  // with 60 frames a second
};

class RoutineTimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(RoutineTimeScaleTest, GameTimeWaitFollowsTheScale) {
    const auto& c = GetParam();
    rt.SetTimeScale(c.timeScale);
    host.StartRoutine(host.GameWait(c.seconds));
    // Far more frames than the longest wait needs, so a second, wrong wake would show up in the
    // size check as well.
    rt.RunFrames(200);
    if (c.expectedFrame < 0) {
        EXPECT_TRUE(host.wakes.empty());
    } else {
        ASSERT_EQ(host.wakes.size(), 1u);
        EXPECT_EQ(host.wakes[0], c.expectedFrame);
    }
}

// The 0.1 s case ends exactly on frame 6: rounding in the clock must not push such a wake to frame
// 7.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScaleTest,
                         ::testing::Values(TimeScaleCase{1.0f, 0.5, 30}, TimeScaleCase{2.0f, 0.5, 15},
                                           TimeScaleCase{0.0f, 0.5, -1}, TimeScaleCase{1.0f, 0.1, 6}));

TEST_F(RoutineTest, RealTimeWaitIgnoresTheScale) {
    rt.SetTimeScale(0.0f);
    host.StartRoutine(host.RealWait(0.5));
    // One frame short of 0.5 s, to pin the wake to frame 30 rather than merely to some frame
    // before it.
    rt.RunFrames(29);
    EXPECT_TRUE(host.wakes.empty());
    rt.RunFrames(1);
    EXPECT_EQ(host.wakes, (std::vector<std::int64_t>{30}));
}

// The half second waited before the freeze still counts: 30 frames, 100 frozen ones and the
// remaining 30 make frame 160.
TEST_F(RoutineTest, TimeScaleZeroFreezesThenResumes) {
    host.StartRoutine(host.GameWait(1.0));
    rt.RunFrames(30);
    rt.SetTimeScale(0.0f);
    rt.RunFrames(100);
    EXPECT_TRUE(host.wakes.empty());
    rt.SetTimeScale(1.0f);
    rt.RunFrames(30);
    EXPECT_EQ(host.wakes, (std::vector<std::int64_t>{160}));
}

TEST_F(RoutineTest, RepeatedWaitsCountFromTheIntendedWakeNotTheFrame) {
    // 0.21 s is 12.6 frames: waking late must not push the next wake later, so the wakes
    // fall at 0.21, 0.42, 0.63 and 0.84 s and not 13 frames apart.
    host.StartRoutine(host.Repeating(0.21, 4));
    rt.RunFrames(60);
    // The first two wakes would be 13 and 26 under either rule. The third tells them apart: 0.63 s
    // is 37.8 frames, hence 38, where counting from the late wake would give 39.
    EXPECT_EQ(host.wakes, (std::vector<std::int64_t>{13, 26, 38, 51}));
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndFrameWaitsOneFrame) {
    bool ranToWait = false;
    struct Local : Component {
        Routine Run(bool* flag) {
            *flag = true;
            co_await WaitFrame{};
        }
    };
    auto& local = rt.scene().CreateObject("l").AddComponent<Local>();
    local.StartRoutine(local.Run(&ranToWait));
    // No frame has run yet, so the flag can only have been set inside StartRoutine.
    EXPECT_TRUE(ranToWait);

    host.StartRoutine(host.Ticker());
    rt.RunFrames(3);
    EXPECT_EQ(host.wakes, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool ready = false;
    std::int64_t woke = -1;
    struct Local : Component {
        Routine Run(bool* ready, std::int64_t* woke) {
            // The lambda captures a plain pointer and owns nothing, which is why this awaiter may
            // be a temporary. The test's variable is read anew at each check.
            co_await WaitUntil{[ready] { return *ready; }};
            *woke = Time().frameCount;
        }
    };
    auto& local = rt.scene().CreateObject("l").AddComponent<Local>();
    local.StartRoutine(local.Run(&ready, &woke));
    rt.RunFrames(5);
    EXPECT_EQ(woke, -1);
    ready = true;
    // The condition is checked and the routine resumed within the same frame, so the wake is on
    // frame 6 and not 7.
    rt.RunFrames(1);
    EXPECT_EQ(woke, 6);
}

TEST_F(RoutineTest, AConditionsCapturesAreReleasedExactlyOnce) {
    // A shared value captured by a condition (a named awaiter: see Routine.h on temporaries):
    // once the routine is over, only the test's own reference is left.
    auto shared = std::make_shared<int>(0);
    struct Local : Component {
        // Taken by value, so the coroutine frame holds one reference and the condition's capture
        // another. Both must be gone once the frame is destroyed.
        Routine Run(std::shared_ptr<int> value) {
            WaitUntil set{[value] { return *value > 0; }};
            co_await set;
            co_await WaitFrame{};
        }
    };
    auto& local = rt.scene().CreateObject("l").AddComponent<Local>();
    local.StartRoutine(local.Run(shared));
    rt.RunFrames(2);
    *shared = 1;
    // Frame 3 meets the condition, frame 4 ends the extra frame wait, and the last one is to
    // spare.
    rt.RunFrames(3);
    EXPECT_EQ(rt.routines().RunningCount(), 0u);
    // A leaked copy would leave the count above 1, and a double release would take it below.
    EXPECT_EQ(shared.use_count(), 1);
}

// A condition that owns something may only be awaited by name: as a temporary in the co_await
// operand this compiler would release what it owns twice, so that form does not compile.
template <typename Awaiter>
concept AwaitableAsTemporary = requires(Awaiter w) {
    // The move makes the operand an rvalue, so this tests the operator as a temporary would call
    // it, while the next concept calls it on an lvalue.
    std::move(w).operator co_await();
};
template <typename Awaiter>
concept AwaitableByName = requires(Awaiter& w) {
    w.operator co_await();
};

struct OwnsAHandle {
    std::shared_ptr<int> value;
    bool operator()() const { return *value > 0; }
};
struct OwnsAString {
    std::string text;
    bool operator()() const { return text.empty(); }
};
struct PointsAtAFlag {
    const bool* flag;
    bool operator()() const { return *flag; }
};

// These are checked when the test is compiled, so an awaiter that wrongly accepts an owning
// temporary breaks the build and not just a run.
static_assert(!AwaitableAsTemporary<WaitUntil<OwnsAHandle>>);
static_assert(!AwaitableAsTemporary<WaitUntil<OwnsAString>>);
static_assert(AwaitableByName<WaitUntil<OwnsAHandle>>);
static_assert(AwaitableByName<WaitUntil<OwnsAString>>);
static_assert(AwaitableAsTemporary<WaitUntil<PointsAtAFlag>>);
static_assert(AwaitableByName<WaitUntil<PointsAtAFlag>>);

TEST_F(RoutineTest, HandlesStopAndStaleHandlesAreHarmless) {
    RoutineHandle handle = host.StartRoutine(host.Ticker());
    rt.RunFrames(2);
    EXPECT_TRUE(handle.IsRunning());
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    rt.RunFrames(2);
    EXPECT_EQ(host.wakes.size(), 2u);
    handle.Stop();
    // The slot is reused by a new routine; the old handle must not stop it.
    RoutineHandle fresh = host.StartRoutine(host.Ticker());
    handle.Stop();
    EXPECT_TRUE(fresh.IsRunning());
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    RoutineHandle handle = host.StartRoutine(host.Ticker());
    rt.RunFrames(1);
    host.object().SetActive(false);
    // Checked before any frame runs: deactivation stops the routine at once, while the destruction
    // below is checked after a frame.
    EXPECT_FALSE(handle.IsRunning());
    host.object().SetActive(true);
    rt.RunFrames(2);
    EXPECT_EQ(host.wakes.size(), 1u) << "reactivation does not bring a stopped routine back";

    RoutineHandle second = host.StartRoutine(host.Ticker());
    host.object().Destroy();
    rt.RunFrames(1);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(rt.routines().RunningCount(), 0u);
}

// The host's own active flag is never touched; what counts is whether the whole chain above it is
// active.
TEST_F(RoutineTest, AParentGoingInactiveStopsAChildsRoutines) {
    SceneObject& parent = rt.scene().CreateObject("parent");
    host.transform().SetParent(&parent.transform());
    RoutineHandle handle = host.StartRoutine(host.Ticker());
    parent.SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ARoutineCanStopItselfWhileRunning) {
    struct Local : Component {
        RoutineHandle self;
        int steps = 0;
        Routine Run() {
            for (;;) {
                // The first step runs inside StartRoutine, before self is assigned, so the stop
                // has to wait for a later step; step 3 falls on frame 2. A coroutine may not be
                // destroyed while its body is executing, so after Stop() it still runs on to the
                // co_await, and is not resumed from there.
                ++steps;
                if (steps == 3) {
                    self.Stop();
                }
                co_await WaitFrame{};
            }
        }
    };
    auto& local = rt.scene().CreateObject("l").AddComponent<Local>();
    local.self = local.StartRoutine(local.Run());
    rt.RunFrames(10);
    EXPECT_EQ(local.steps, 3);
    EXPECT_EQ(rt.routines().RunningCount(), 0u);
}

// The caller still gets a handle, one that reports not running, so it can be queried without a
// special case.
TEST_F(RoutineTest, AnInactiveComponentCannotStartARoutine) {
    host.object().SetActive(false);
    const RoutineHandle handle = host.StartRoutine(host.Ticker());
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
