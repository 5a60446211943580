// The social SDK's start-up and activation report, and the game standing still — game time,
// real time, timers and delayed calls — while the SDK covers it.
#include "game/services/FacebookMgr.h"

#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "game/services/RemoteConfigTestRig.h"

namespace {

// Remembers the pauses the engine reports.
struct PauseRecorder : engine::Component {
    std::vector<bool> pauses;
    void OnPause(bool paused) override { pauses.push_back(paused); }
};

struct FacebookMgrTest : ::testing::Test {
    testsupport::ServicesTestRig rig;
    std::unique_ptr<testsupport::ServicesSession> session = rig.Start();
    engine::Runtime& rt = session->rt;
    platform::FakeSocial& social = session->social;

    FacebookMgr& Create() { return rt.scene().CreateObject("FacebookMgr").AddComponent<FacebookMgr>(); }
};

TEST_F(FacebookMgrTest, ActivationIsReportedOnceTheSdkHasStarted) {
    Create();
    EXPECT_EQ(social.InitializeCalls(), 1);
    social.CompleteInit(true);
    EXPECT_EQ(social.Activations(), 0);  // the callback comes through the dispatcher
    rt.RunFrames(1);
    EXPECT_EQ(social.Activations(), 1);
}

TEST_F(FacebookMgrTest, AFailedStartIsLoggedAndReportsNothing) {
    Create();
    social.CompleteInit(false);
    rt.RunFrames(1);
    EXPECT_EQ(social.Activations(), 0);
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Debug, "Failed to Initialize the social SDK"));
}

TEST_F(FacebookMgrTest, AnSdkAlreadyStartedIsOnlyToldOfTheActivation) {
    social.SetInitialized(true);
    Create();
    EXPECT_EQ(social.InitializeCalls(), 0);
    EXPECT_EQ(social.Activations(), 1);
}

TEST_F(FacebookMgrTest, TimersAndDelayedCallsStandStillWhileTheSdkHidesTheGame) {
    PauseRecorder& recorder = rt.scene().CreateObject("Recorder").AddComponent<PauseRecorder>();
    FacebookMgr& manager = Create();
    social.CompleteInit(true);
    bool timerRan = false;
    bool delayedCallRan = false;
    rt.tweens().After(2.0, [&] { timerRan = true; });
    rt.tweens().DelayedCall(2.0, [&] { delayedCallRan = true; });
    rt.RunFor(1.0);

    social.HideGame();
    rt.RunFrames(1);  // the hide arrives; the game leaves from the next step on
    EXPECT_TRUE(manager.IsHidingGame());
    const double gameTime = rt.time().time;
    const double realTime = rt.time().unscaledTime;
    const int frames = rt.time().frameCount;
    rt.RunFor(5.0);

    EXPECT_TRUE(rt.InBackground());
    EXPECT_EQ(recorder.pauses, std::vector<bool>{true});
    EXPECT_FALSE(timerRan);
    EXPECT_FALSE(delayedCallRan);
    EXPECT_EQ(rt.time().time, gameTime);
    EXPECT_EQ(rt.time().unscaledTime, realTime);
    EXPECT_EQ(rt.time().frameCount, frames);

    // Given back, the game goes on where it stopped: the second due a second of play later.
    social.ShowGame();
    rt.RunFor(0.9);
    EXPECT_FALSE(rt.InBackground());
    EXPECT_FALSE(manager.IsHidingGame());
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(timerRan);
    rt.RunFor(0.2);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(delayedCallRan);
}

TEST_F(FacebookMgrTest, RepeatedHidesHoldTheGameOnceAndDestructionLetsItGo) {
    FacebookMgr& manager = Create();
    social.CompleteInit(true);
    social.HideGame();
    social.HideGame();
    rt.RunFrames(2);
    EXPECT_TRUE(rt.InBackground());

    // An ad card holding the game too keeps it in the background after the SDK lets go.
    rt.PushBackground();
    social.ShowGame();
    rt.RunFrames(3);
    EXPECT_TRUE(rt.InBackground());
    rt.PopBackground();
    rt.RunFrames(2);
    EXPECT_FALSE(rt.InBackground());

    social.HideGame();
    rt.RunFrames(2);
    EXPECT_TRUE(rt.InBackground());
    manager.object().Destroy();
    rt.scene().DestroyPending();
    rt.RunFrames(2);
    EXPECT_FALSE(rt.InBackground());
}

}  // namespace
