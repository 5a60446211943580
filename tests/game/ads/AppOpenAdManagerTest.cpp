// App-open ads on the hand-driven second network and the virtual clock: offers on resume gated
// by the pause length, the spacing since the last close and canShowAOA; the three load attempts;
// the remote switch; the re-enable routine; and the one continuation of every show request,
// however the network ends (or never ends) the ad.
#include "game/ads/AppOpenAdManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/services/FirebaseManager.h"
#include "game/services/RemoteConfigControl.h"
#include "platform/FakeAds.h"
#include "platform/FakeRemoteConfig.h"
#include "platform/Services.h"

namespace {

using testsupport::TempDir;

using platform::AdFormat;

struct AppOpenRig {
    TempDir dir{"armory-appopen"};
    engine::FileWriter writer;
    engine::PreferenceStore store = *engine::PreferenceStore::Open(dir.path(), writer).store;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    engine::Runtime rt{Options()};
    platform::FakeAds ads{rt.dispatcher()};
    platform::FakeRemoteConfig remote{rt};
    platform::Services::Scoped<platform::SecondAdNetwork> useAds{ads};
    platform::Services::Scoped<platform::DependencyCheck> useChecks{remote};
    platform::Services::Scoped<platform::RemoteConfigService> useRemote{remote};
    AppOpenAdManager* manager = nullptr;

    static engine::Runtime::Options Options() {
        engine::Runtime::Options options;
        options.startTime = *engine::ParseLocalDateTime("2026-12-30T21:00");
        return options;
    }

    AppOpenRig() {
        rt.SetPrefs(&store);
        engine::Scene& scene = rt.scene();
        const engine::BuildScope build(scene);
        scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
        scene.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
        manager = &scene.CreateObject("AppOpenAdManager").AddComponent<AppOpenAdManager>();
    }

    // The server's values arrive through a successful fetch, as at launch.
    void Fetch(const std::vector<std::pair<std::string, double>>& values) {
        for (const auto& [key, value] : values) {
            remote.SetServerValue(key, value);
        }
        rt.RunFrames(1);
        remote.AnswerChecks(platform::DependencyStatus::Available);
        rt.RunFrames(1);
        remote.SucceedFetches();
        rt.RunFrames(1);
    }
    void FetchTimings(double between, double pause, double changeFlag) {
        Fetch({{"m_AoaTimeBetweenStep", between},
               {"m_AoaPauseTimeNeedToShowAds", pause},
               {"m_AoaTimeNeedToChangeFlag", changeFlag}});
    }

    void LoadSucceeds() {
        ASSERT_NE(ads.FinishSecondLoad(AdFormat::AppOpen), nullptr) << "no app-open load was pending";
        rt.RunFrames(1);
    }
    void LoadFails() {
        ASSERT_TRUE(ads.FailSecondLoad(AdFormat::AppOpen)) << "no app-open load was pending";
        rt.RunFrames(1);
    }
    // The game goes to the background for `seconds` of wall-clock time and comes back.
    void Away(double seconds) {
        rt.PushBackground();
        rt.RunFor(seconds);
        rt.PopBackground();
        rt.RunFrames(1);
    }
    // Shows the loaded ad and lets the player close it.
    void ShowAndClose() {
        manager->ShowAdIfAvailable([] {});
        ads.OpenSecondAd();
        ads.CloseSecondAd();
        rt.RunFrames(1);
    }
};

struct AppOpenAdManagerTest : ::testing::Test {
    AppOpenRig rig;
    AppOpenAdManager& manager = *rig.manager;
};

TEST_F(AppOpenAdManagerTest, LaunchLoadsOnePortraitAdForTheConfiguredUnit) {
    EXPECT_EQ(AppOpenAdManager::instance, &manager);
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 1);
    EXPECT_EQ(rig.ads.LastAppOpenOrientation(), platform::SecondAdNetwork::Orientation::Portrait);
    EXPECT_FALSE(manager.canShowAOA);
    rig.LoadSucceeds();
    // Never closed one before: the spacing does not hold the first ad back.
    EXPECT_TRUE(manager.IsAdAvailable());
    manager.LoadAd();
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 0);
}

TEST_F(AppOpenAdManagerTest, ADuplicateManagerDestroysItself) {
    engine::SceneObject* second = nullptr;
    {
        const engine::BuildScope build(rig.rt.scene());
        second = &rig.rt.scene().CreateObject("AppOpenAdManager2");
        second->AddComponent<AppOpenAdManager>();
    }
    rig.rt.RunFrames(1);
    EXPECT_EQ(AppOpenAdManager::instance, &manager);
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 1);
}

// Tables: one rig per case, and only one runtime at a time.
TEST(AppOpenAdManagerCases, ResumeOffersAnAdOnlyAfterALongPauseAndSpacing) {
    struct Case {
        const char* name;
        double between;
        bool canShow;
        double away;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"pause of 10 s is too short", 15, true, 10, false},
        {"pause of 20 s after a close 20 s ago", 15, true, 20, true},
        {"spacing of 30 s since the last close not over", 30, true, 20, false},
        {"app-open ads held off", 15, false, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOpenRig r;
        r.FetchTimings(c.between, 15, 10);
        r.LoadSucceeds();
        r.ShowAndClose();
        r.LoadSucceeds();
        r.manager->canShowAOA = c.canShow;
        r.Away(c.away);
        EXPECT_EQ(r.ads.ShownSecondAd() != nullptr, c.shown);
    }
}

TEST_F(AppOpenAdManagerTest, NoOfferOnResumeWithinTheReenableDelayOfAFullScreenAd) {
    rig.FetchTimings(15, 15, 10);
    rig.LoadSucceeds();
    // An interstitial closes the gate at its request and restarts the routine when it closes.
    manager.canShowAOA = false;
    manager.SetCanShowAOA();
    rig.rt.RunFor(5.0);
    manager.SetCanShowAOA();  // a second full-screen ad restarts the delay
    rig.rt.RunFor(9.9);
    EXPECT_FALSE(manager.canShowAOA);
    rig.Away(20);
    EXPECT_EQ(rig.ads.ShownSecondAd(), nullptr);
    rig.rt.RunFor(0.2);
    EXPECT_TRUE(manager.canShowAOA);
    rig.Away(20);
    EXPECT_NE(rig.ads.ShownSecondAd(), nullptr);
}

TEST_F(AppOpenAdManagerTest, ReenableDelayRunsOnRealTime) {
    rig.rt.SetTimeScale(0.0f);
    manager.SetCanShowAOA();
    rig.rt.RunFor(9.9);
    EXPECT_FALSE(manager.canShowAOA);
    rig.rt.RunFor(0.2);
    EXPECT_TRUE(manager.canShowAOA);
}

TEST_F(AppOpenAdManagerTest, ThreeFailedLoadsStopLoadingForTheRun) {
    rig.LoadFails();
    EXPECT_EQ(manager.tierIndex, 2);
    rig.LoadFails();
    rig.LoadFails();
    EXPECT_EQ(manager.tierIndex, 1);
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 0);
    EXPECT_TRUE(rig.log->Contains("Failed to load the ad. (reason: No fill)"));

    // The loading screen and every resume simply go on.
    int done = 0;
    manager.ShowAdIfAvailable([&done] { ++done; });
    EXPECT_EQ(done, 1);
    manager.canShowAOA = true;
    rig.Away(20);
    EXPECT_EQ(rig.ads.ShownSecondAd(), nullptr);
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 0);
}

// A load the network never answers held the one-load-at-a-time flag for the rest of the run, and
// with it every app-open ad. After 60 s of real time it counts as a failed attempt.
TEST_F(AppOpenAdManagerTest, ALoadLeftUnansweredIsGivenUpAfterAMinuteOfRealTime) {
    ASSERT_TRUE(manager.IsLoading());
    // The background does not count (real time stands still there); a stopped game clock does
    // not hold the minute back.
    rig.Away(120);
    rig.rt.SetTimeScale(0.0f);
    rig.rt.RunFor(AppOpenAdManager::kLoadTimeout - 0.2);
    manager.LoadAd();
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 1);
    EXPECT_EQ(manager.tierIndex, 1);
    rig.rt.RunFor(0.3);
    EXPECT_TRUE(rig.log->Contains("Failed to load the ad. (reason: no answer within 60 s)"));
    EXPECT_EQ(manager.tierIndex, 2);
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 2);  // the next attempt, at once

    // The given-up load's late answer is dropped; the attempt in progress is what counts.
    rig.LoadSucceeds();  // the oldest, given up
    EXPECT_FALSE(manager.IsAdAvailable());
    EXPECT_TRUE(manager.IsLoading());
    rig.LoadSucceeds();
    EXPECT_TRUE(manager.IsAdAvailable());
    EXPECT_FALSE(manager.IsLoading());
    EXPECT_EQ(manager.tierIndex, 1);
}

TEST_F(AppOpenAdManagerTest, AfterThreeSilentLoadsALaterTriggerLoadsAgain) {
    rig.rt.RunFor(3 * AppOpenAdManager::kLoadTimeout + 0.5);
    EXPECT_FALSE(manager.IsLoading());
    EXPECT_EQ(manager.tierIndex, 1);
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 3);
    manager.LoadAd();
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 4);
}

TEST_F(AppOpenAdManagerTest, ASuccessAfterFailuresStartsTheCountAgain) {
    rig.LoadFails();
    rig.LoadFails();
    rig.LoadSucceeds();
    EXPECT_EQ(manager.tierIndex, 1);
    EXPECT_TRUE(manager.IsAdAvailable());
}

TEST_F(AppOpenAdManagerTest, RemoteSwitchOffLetsEveryRequestGoOnAtOnce) {
    rig.Fetch({{"appOpenAds", 0}});
    rig.LoadSucceeds();
    int done = 0;
    manager.ShowAdIfAvailable([&done] { ++done; });
    EXPECT_EQ(done, 1);
    manager.canShowAOA = true;
    rig.Away(20);
    EXPECT_EQ(rig.ads.ShownSecondAd(), nullptr);
}

TEST_F(AppOpenAdManagerTest, NoAdsPreferenceSuppressesTheAd) {
    rig.store.SetInt(AppOpenAdManager::kNoAdsKey, 1);
    rig.LoadSucceeds();
    int done = 0;
    manager.ShowAdIfAvailable([&done] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(rig.ads.ShownSecondAd(), nullptr);
}

TEST(AppOpenAdManagerCases, ContinuationRunsExactlyOnceHoweverTheAdEnds) {
    struct Case {
        const char* name;
        std::function<void(AppOpenRig&)> end;
    };
    const std::vector<Case> cases = {
        {"opened and closed",
         [](AppOpenRig& r) {
             r.ads.OpenSecondAd();
             r.ads.CloseSecondAd();
         }},
        {"paid, then closed",
         [](AppOpenRig& r) {
             r.ads.OpenSecondAd();
             r.ads.PaySecondAd(1000);
             r.ads.CloseSecondAd();
         }},
        {"failed to show", [](AppOpenRig& r) { r.ads.FailSecondAdShow(); }},
        {"never opened within 10 s", [](AppOpenRig& r) { r.rt.RunFor(AppOpenAdManager::kShowTimeout + 0.1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOpenRig r;
        r.LoadSucceeds();
        int done = 0;
        r.manager->ShowAdIfAvailable([&done] { ++done; });
        ASSERT_NE(r.ads.ShownSecondAd(), nullptr);
        EXPECT_EQ(done, 0);
        c.end(r);
        r.rt.RunFrames(1);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(r.manager->isShowingAd);
        EXPECT_EQ(r.manager->ad, nullptr);
        EXPECT_EQ(r.ads.PendingSecondLoads(AdFormat::AppOpen), 1) << "the next ad is loaded";

        // Whatever the network says late about the ad that ended changes nothing.
        r.ads.OpenSecondAd();
        r.ads.PaySecondAd(1000);
        r.ads.CloseSecondAd();
        r.rt.RunFrames(1);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(r.manager->isShowingAd);
    }
}

TEST_F(AppOpenAdManagerTest, ASilentAdCountsAsFailedOnlyAfterTenSecondsOfGameTime) {
    rig.LoadSucceeds();
    int done = 0;
    manager.ShowAdIfAvailable([&done] { ++done; });
    // The background (a card up) does not count: the game's real time stands still there.
    rig.Away(30);
    rig.rt.RunFor(AppOpenAdManager::kShowTimeout - 0.2);
    EXPECT_EQ(done, 0);
    rig.rt.RunFor(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(rig.log->Contains("App open ad did not open in time"));
}

TEST_F(AppOpenAdManagerTest, AnOpenedAdIsNeverTimedOut) {
    rig.LoadSucceeds();
    int done = 0;
    manager.ShowAdIfAvailable([&done] { ++done; });
    rig.ads.OpenSecondAd();
    rig.rt.RunFor(30);
    EXPECT_TRUE(manager.isShowingAd);
    EXPECT_TRUE(rig.log->Contains("Displayed app open ad"));
    EXPECT_EQ(done, 0);
    rig.ads.CloseSecondAd();
    rig.rt.RunFrames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(AppOpenAdManagerTest, ASecondRequestWhileOneIsPendingGoesOnAtOnce) {
    rig.LoadSucceeds();
    int first = 0;
    int second = 0;
    manager.ShowAdIfAvailable([&first] { ++first; });
    const auto shown = rig.ads.ShownSecondAd();
    manager.ShowAdIfAvailable([&second] { ++second; });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Coming back from the ad's own pause makes no second offer either.
    manager.canShowAOA = true;
    rig.Away(20);
    EXPECT_EQ(rig.ads.ShownSecondAd(), shown);
    rig.ads.OpenSecondAd();
    rig.ads.CloseSecondAd();
    rig.rt.RunFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AppOpenAdManagerTest, SpacingCountsFromTheLastClose) {
    rig.LoadSucceeds();
    rig.ShowAndClose();
    rig.LoadSucceeds();
    rig.rt.RunFor(14.9);
    EXPECT_FALSE(manager.IsAdAvailable());
    rig.rt.RunFor(0.2);
    EXPECT_TRUE(manager.IsAdAvailable());
}

}  // namespace
