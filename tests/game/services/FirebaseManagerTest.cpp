// The start-up dependency check: its bounded retry on game time, what an answer that is not
// "available" leaves behind, and the hand-over to the remote configuration once it is.
#include "game/services/FirebaseManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/services/RemoteConfigTestRig.h"

namespace {

using platform::DependencyStatus;

using FirebaseManagerTest = testsupport::ServicesFixture;

TEST_F(FirebaseManagerTest, StartUpChecksThenLoadsCopiesHandsDefaultsOverAndFetches) {
    // A copy left by an earlier run is not read before the check succeeds.
    rig.store->SetInt("ads_interval_android", 60);
    session->Boot();
    session->rt.RunFrames(1);

    RemoteConfigControl& control = *session->control;
    EXPECT_EQ(session->remote.ChecksStarted(), 1);
    EXPECT_FALSE(session->firebase->isInitialized);
    EXPECT_FALSE(control.PersistedCopiesLoaded());
    EXPECT_EQ(control.ads_interval_android, 25);

    // The answer goes through the dispatcher: nothing happens until a frame drains it.
    session->remote.AnswerChecks(DependencyStatus::Available);
    EXPECT_FALSE(session->firebase->isInitialized);
    session->rt.RunFrames(1);

    EXPECT_TRUE(session->firebase->isInitialized);
    EXPECT_EQ(session->firebase->LastStatus(), DependencyStatus::Available);
    EXPECT_EQ(session->remote.DefaultAppCalls(), 1);
    // A healthy start is no fault: its line is on the debug level, and no error line is written.
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Debug, "Analytics and remote configuration are ready."));
    EXPECT_FALSE(rig.log->Contains(engine::LogLevel::Error, ""));
    EXPECT_EQ(control.ads_interval_android, 60);
    const platform::RemoteDefaults expected = {{"appOpenAds", 1.0},
                                               {"time_load_startapp", 6.0},
                                               {"ads_interval_android", 60.0},
                                               {"android_banner_on", 1.0},
                                               {"android_mrec_on", 1.0}};
    EXPECT_EQ(session->remote.Defaults(), expected);
    EXPECT_EQ(session->remote.FetchesStarted(), 1);
    EXPECT_EQ(session->remote.LastCacheExpiration(), 0.0);

    const std::vector<std::string> lines = rig.LogTexts();
    const auto configured = std::find(lines.begin(), lines.end(), "RemoteConfig configured and ready!");
    ASSERT_NE(configured, lines.end());
    ASSERT_NE(configured + 1, lines.end());
    EXPECT_EQ(*(configured + 1), "Fetching data...");

    // Once initialised no further checks start.
    session->rt.RunFor(5.0);
    EXPECT_EQ(session->remote.ChecksStarted(), 1);
}

TEST_F(FirebaseManagerTest, ChecksRepeatOncePerCallRateOfGameTimeUpToMaxTime) {
    struct Case {
        float timeScale;
        float maxTime;
        double seconds;  // of real time
        int checks;
    };
    const std::vector<Case> cases = {
        {1.0f, 60.0f, 5.5, 6},  // at 0, 1, ..., 5 s
        {0.5f, 60.0f, 5.5, 3},  // game time runs at half speed: at 0, 2 and 4 s
        {1.0f, 3.0f, 10.0, 3},  // never more than maxTime checks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << ", maxTime " << c.maxTime);
        testsupport::ServicesSession* run = &Restart();
        run->rt.SetTimeScale(c.timeScale);
        {
            const engine::BuildScope build(run->rt.scene());
            run->control = &run->rt.scene().CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
            run->firebase = &run->rt.scene().CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
            run->firebase->maxTime = c.maxTime;
        }
        run->rt.RunFor(c.seconds);
        EXPECT_EQ(run->remote.ChecksStarted(), c.checks);
        EXPECT_FALSE(run->firebase->isInitialized);
    }
}

TEST_F(FirebaseManagerTest, AnUnavailableAnswerIsLoggedAndTheChecksGoOn) {
    rig.store->SetInt("time_load_startapp", 2);
    session->Boot();
    session->rt.RunFrames(1);
    session->remote.AnswerChecks(DependencyStatus::Missing);
    session->rt.RunFrames(1);

    EXPECT_FALSE(session->firebase->isInitialized);
    EXPECT_EQ(session->firebase->LastStatus(), DependencyStatus::Missing);
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, "missing"));
    EXPECT_EQ(session->remote.FetchesStarted(), 0);
    EXPECT_EQ(session->control->time_load_startapp, 6);  // no copy read

    session->rt.RunFor(1.0);
    EXPECT_EQ(session->remote.ChecksStarted(), 2);
    session->DependenciesAvailable();
    EXPECT_TRUE(session->firebase->isInitialized);
    EXPECT_EQ(session->control->time_load_startapp, 2);
}

TEST_F(FirebaseManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    session->Boot();
    FirebaseManager& duplicate = session->rt.scene().CreateObject("FirebaseManager2").AddComponent<FirebaseManager>();
    const engine::Ref<FirebaseManager> duplicateRef(duplicate);
    session->rt.RegisterScene("Home", [](engine::Scene&) {});
    session->rt.LoadScene("Home");
    session->rt.RunFrames(2);

    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(FirebaseManager::instance, session->firebase);
    EXPECT_EQ(RemoteConfigControl::instance, session->control);
    EXPECT_EQ(session->remote.ChecksStarted(), 1);  // the survivor's alone
}

}  // namespace
