// The loading scene on the virtual clock: the hold before Home activates (the default, a copy
// persisted by an earlier run, out-of-range values), the load mark reached rather than met
// exactly, the app-open ad played at the end with Home waiting for its continuation, the remote
// switch that skips it, and the cylinder filling with bullets.
#include "game/core/LoadingControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/scenes/LoadingLayout.h"
#include "game/services/RemoteConfigTestRig.h"
#include "platform/FakeAds.h"
#include "platform/Services.h"

namespace {

using platform::AdFormat;
using testsupport::ServicesSession;
using testsupport::ServicesTestRig;

// One launch: the boot scene's start-up managers, the app-open manager on the hand-driven second
// network, the loading screen, and a tiny "Home" that counts its builds.
struct LoadingSession {
    std::unique_ptr<ServicesSession> session;
    engine::Runtime& rt;
    platform::FakeAds ads{rt.dispatcher()};
    platform::Services::Scoped<platform::SecondAdNetwork> useAds{ads};
    AppOpenAdManager* appOpen = nullptr;
    LoadingControl* control = nullptr;
    int homeBuilds = 0;

    explicit LoadingSession(std::unique_ptr<ServicesSession> started) : session(std::move(started)), rt(session->rt) {
        rt.RegisterScene(LoadingControl::kHomeScene, [this](engine::Scene& scene) {
            ++homeBuilds;
            const engine::BuildScope build(scene);
            scene.CreateObject("GameManager");
        });
    }

    void Boot() {
        engine::Scene& scene = rt.scene();
        const engine::BuildScope build(scene);
        session->Boot();
        appOpen = &scene.CreateObject("AppOpenAdManager").AddComponent<AppOpenAdManager>();
        control = &BuildLoadingScreen(scene);
    }

    [[nodiscard]] bool InHome() const { return rt.ActiveSceneName() == LoadingControl::kHomeScene; }

    // Runs until Home is active, at most `limit` seconds; the seconds it took.
    double SecondsUntilHome(double limit = 20.0) {
        const double start = rt.wallClock().Seconds();
        while (!InHome() && rt.wallClock().Seconds() - start < limit) {
            rt.Step();
        }
        return rt.wallClock().Seconds() - start;
    }
};

struct LoadingControlTest : ::testing::Test {
    ServicesTestRig rig;
    LoadingSession launch{rig.Start()};
};

// The load begins after 0.1 s and is ready a frame later; then the hold runs.
constexpr double kBeforeHold = 0.1 + 1.0 / 60.0;
constexpr double kSlack = 3.0 / 60.0;

TEST_F(LoadingControlTest, FreshStartHoldsHomeBackForSixSeconds) {
    launch.Boot();
    EXPECT_FALSE(launch.InHome());
    launch.rt.RunFor(kBeforeHold + 6.0 - kSlack);
    ASSERT_NE(launch.control->Async(), nullptr);
    EXPECT_FLOAT_EQ(launch.control->Async()->progress, LoadingControl::kReadyProgress);
    EXPECT_FALSE(launch.control->Async()->allowSceneActivation);
    EXPECT_FALSE(launch.InHome());
    EXPECT_EQ(launch.homeBuilds, 0);
    launch.rt.RunFor(2 * kSlack);
    EXPECT_TRUE(launch.InHome());
    EXPECT_EQ(launch.homeBuilds, 1);
}

TEST(LoadingControlCases, HoldComesFromTheCopyAnEarlierRunPersisted) {
    struct Case {
        int stored;
        int hold;
    };
    // Less than a second is not a hold: the default applies.
    for (const Case c : {Case{2, 2}, Case{3, 3}, Case{0, 6}, Case{-4, 6}}) {
        SCOPED_TRACE(c.stored);
        ServicesTestRig rig;
        {
            // An earlier run fetched the value, which the remote configuration saved.
            std::unique_ptr<ServicesSession> first = rig.Start();
            first->Boot();
            first->remote.SetServerValue(std::string(RemoteConfigControl::kTimeLoadStartapp), c.stored);
            first->rt.RunFrames(1);
            first->DependenciesAvailable();
            first->FetchSucceeds();
            rig.Stop(first);
        }
        // This launch: the dependency check has not answered, so the copies are not loaded yet.
        LoadingSession launch{rig.Start()};
        launch.Boot();
        launch.rt.RunFrames(1);
        ASSERT_FALSE(RemoteConfigControl::instance->PersistedCopiesLoaded());
        EXPECT_FLOAT_EQ(launch.control->LoadingDuration(), static_cast<float>(c.hold));
        EXPECT_NEAR(launch.SecondsUntilHome(), kBeforeHold + c.hold, kSlack);
    }
}

// An earlier build saved whatever the server sent: a copy out of the hold's range (1 to 30 s)
// must not keep this launch on the loading screen.
TEST(LoadingControlCases, ACopySavedOutOfRangeHoldsForTheDefault) {
    struct Case {
        int stored;
        int hold;
    };
    for (const Case c : {Case{2147483647, 6}, Case{31, 6}, Case{30, 30}, Case{1, 1}}) {
        SCOPED_TRACE(c.stored);
        ServicesTestRig rig;
        rig.store->SetInt(RemoteConfigControl::kTimeLoadStartapp, c.stored);
        LoadingSession launch{rig.Start()};
        launch.Boot();
        launch.rt.RunFrames(1);
        ASSERT_FALSE(RemoteConfigControl::instance->PersistedCopiesLoaded());
        EXPECT_EQ(LoadingControl::StartupHoldSeconds(), c.hold);
        // Nor once the remote configuration has read its copies.
        launch.session->DependenciesAvailable();
        ASSERT_TRUE(RemoteConfigControl::instance->PersistedCopiesLoaded());
        EXPECT_EQ(LoadingControl::StartupHoldSeconds(), c.hold);
    }
}

TEST_F(LoadingControlTest, OnceTheCopiesAreLoadedTheRemoteConfigurationsValueWins) {
    rig.store->SetInt(RemoteConfigControl::kTimeLoadStartapp, 2);
    launch.Boot();
    launch.rt.RunFrames(1);
    launch.session->DependenciesAvailable();
    ASSERT_TRUE(RemoteConfigControl::instance->PersistedCopiesLoaded());
    EXPECT_EQ(LoadingControl::StartupHoldSeconds(), 2);
    // A value applied in this run, not yet in the store's copy.
    RemoteConfigControl::instance->time_load_startapp = 4;
    EXPECT_EQ(LoadingControl::StartupHoldSeconds(), 4);
}

TEST_F(LoadingControlTest, ASceneThatIsNotThereStaysInTheLoadingSceneAndSaysSo) {
    launch.Boot();
    launch.rt.RunFrames(1);  // the start asks for Home; this asks again, for a scene not there
    launch.control->LoadScene("Nowhere", 1.0f);
    launch.rt.RunFor(3.0);
    EXPECT_EQ(launch.control->Async(), nullptr);
    EXPECT_FALSE(launch.InHome());
    EXPECT_TRUE(rig.log->Contains("Nowhere"));
}

TEST(LoadingControlReady, ReachingTheMarkIsEnough) {
    struct Case {
        float progress;
        bool isDone;
        bool ready;
    };
    for (const Case c : {Case{0.0f, false, false}, Case{0.5f, false, false}, Case{0.89f, false, false},
                         Case{0.9f, false, true}, Case{0.95f, false, true}, Case{1.0f, true, true}}) {
        SCOPED_TRACE(c.progress);
        engine::SceneLoad load;
        load.progress = c.progress;
        load.isDone = c.isDone;
        EXPECT_EQ(LoadingControl::IsLoadReady(load), c.ready);
    }
}

TEST_F(LoadingControlTest, AnAvailableAppOpenAdPlaysFirstAndHomeWaitsForItsClose) {
    launch.Boot();
    ASSERT_NE(launch.ads.FinishSecondLoad(AdFormat::AppOpen), nullptr);
    launch.rt.RunFrames(1);
    launch.appOpen->canShowAOA = true;
    ASSERT_TRUE(launch.appOpen->IsAdAvailable());

    launch.rt.RunFor(kBeforeHold + 6.0 + kSlack);
    ASSERT_NE(launch.ads.ShownSecondAd(), nullptr);
    launch.ads.OpenSecondAd();
    launch.rt.RunFor(3.0);
    EXPECT_FALSE(launch.InHome());
    EXPECT_FALSE(launch.control->Async()->allowSceneActivation);

    launch.ads.CloseSecondAd();
    launch.rt.RunFrames(2);
    EXPECT_TRUE(launch.InHome());
    ASSERT_NE(AppOpenAdManager::instance, nullptr);
    EXPECT_FALSE(AppOpenAdManager::instance->canShowAOA);
}

TEST_F(LoadingControlTest, AppOpenAdsSwitchedOffGoOnAtOnce) {
    launch.Boot();
    RemoteConfigControl::instance->appOpenAds = 0;
    ASSERT_NE(launch.ads.FinishSecondLoad(AdFormat::AppOpen), nullptr);
    launch.rt.RunFrames(1);
    ASSERT_TRUE(launch.appOpen->IsAdAvailable());

    EXPECT_NEAR(launch.SecondsUntilHome(), kBeforeHold + 6.0, kSlack);
    EXPECT_EQ(launch.ads.ShownSecondAd(), nullptr);
}

TEST_F(LoadingControlTest, NoAdLoadedGoesOnRightAfterTheHold) {
    launch.Boot();
    EXPECT_NEAR(launch.SecondsUntilHome(), kBeforeHold + 6.0, kSlack);
}

// With the 6 s hold a step takes 0.5 + 2 * 0.5 / 6 + 0.2 s: 0.67 s of turning, then the bullet.
constexpr double kStep = 0.5 + 2.0 * 0.5 / 6.0 + 0.2;
constexpr double kTurning = kStep - 0.2;

TEST_F(LoadingControlTest, EachStepTurnsTheCylinderOneChamberAndDropsABullet) {
    launch.Boot();
    engine::Transform& cylinder = *launch.control->tfBulletContainer.Get();
    // Mid-way through the third step's wait for its bullet.
    launch.rt.RunFor(2 * kStep + kTurning + 0.1);
    EXPECT_EQ(launch.control->BulletsShown(), 2);
    EXPECT_TRUE(launch.control->tfBullets[1]->object().ActiveSelf());
    EXPECT_FALSE(launch.control->tfBullets[2]->object().ActiveSelf());
    EXPECT_LT(engine::Quaternion::Angle(cylinder.LocalRotation(), engine::Quaternion::Euler({0, 0, -180})), 0.1f);
    launch.rt.RunFor(0.15);
    EXPECT_EQ(launch.control->BulletsShown(), 3);
    EXPECT_TRUE(launch.control->tfBullets[2]->object().ActiveSelf());
}

TEST_F(LoadingControlTest, TheAnimationStopsAfterTheLastBullet) {
    launch.Boot();
    launch.control->tfBullets.resize(2);
    engine::Transform& cylinder = *launch.control->tfBulletContainer.Get();
    launch.rt.RunFor(2 * kStep + 0.1);
    const engine::Quaternion atRest = cylinder.LocalRotation();
    launch.rt.RunFor(kStep);
    EXPECT_EQ(launch.control->BulletsShown(), 2);
    EXPECT_LT(engine::Quaternion::Angle(cylinder.LocalRotation(), atRest), 0.01f);
    const std::vector<std::string> lines = rig.LogTexts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Het roi"), 1);
}

}  // namespace
