// The social SDK's start-up and activation report, and game time standing still while the SDK
// covers the game.
#include "game/services/FacebookMgr.h"

#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "game/services/RemoteConfigTestRig.h"

namespace {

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

TEST_F(FacebookMgrTest, GameTimeStandsStillWhileTheSdkHidesTheGame) {
    Create();
    social.CompleteInit(true);
    bool timerRan = false;
    bool delayedCallRan = false;
    rt.tweens().After(2.0, [&] { timerRan = true; });
    rt.tweens().DelayedCall(2.0, [&] { delayedCallRan = true; });
    rt.RunFor(1.0);

    social.HideGame();
    rt.RunFrames(1);  // the hide arrives through the dispatcher
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    const double gameTime = rt.time().time;
    rt.RunFor(5.0);
    EXPECT_FALSE(timerRan);
    EXPECT_EQ(rt.time().time, gameTime);
    // Real time goes on: a real-time wait is not held up by the SDK's screens.
    EXPECT_TRUE(delayedCallRan);
    EXPECT_FALSE(rt.InBackground());

    // Given back, game time goes on where it stopped: the timer is due a second of play later.
    social.ShowGame();
    rt.RunFrames(1);
    EXPECT_EQ(rt.time().timeScale, 1.0f);
    rt.RunFor(0.9);
    EXPECT_FALSE(timerRan);
    rt.RunFor(0.2);
    EXPECT_TRUE(timerRan);
}

TEST_F(FacebookMgrTest, RepeatedHidesAreOneHoldAndOneShowEndsIt) {
    Create();
    social.CompleteInit(true);
    social.HideGame();
    social.HideGame();
    rt.RunFrames(2);
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    social.ShowGame();
    rt.RunFrames(1);
    EXPECT_EQ(rt.time().timeScale, 1.0f);
}

}  // namespace
