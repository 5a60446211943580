// The menu's buttons on the real Home scene: the first normal-mode entry without an interstitial,
// later ones through "select_normal"; the locked master-mode button's explanation; the open one,
// which leads to the range's tutorial the first time and to its gun carousel after.
#include <gtest/gtest.h>

#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ScreenMenu.h"
#include "game/modes/range/ScreenShootingRangeSelectGun.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"
#include "game/modes/simulator/NormalModeRig.h"
#include "game/services/AnalyticsManager.h"

namespace {

using platform::AdFormat;
using testsupport::NormalModeRig;

int Count(const NormalModeRig& n, const std::string& name) {
    int count = 0;
    for (const platform::RecordedEvent& event : n.rig.analytics.Events()) {
        count += event.name == name ? 1 : 0;
    }
    return count;
}

TEST(ScreenMenuFlowTest, TheFirstNormalEntrySkipsTheInterstitialAndLaterOnesGoThroughSelectNormal) {
    NormalModeRig n;
    n.rig.store.SetInt(AdsManager::kDoneAdsKey, 1);  // interstitials allowed from the start
    n.LoadAds();
    ScreenMenu& menu = n.Menu();

    n.Tap(menu.btnNormalMode);
    EXPECT_TRUE(NormalModeRig::Shown(n.List())) << "at once";
    EXPECT_FALSE(NormalModeRig::Shown(menu));
    EXPECT_EQ(n.ads->ShowCalls(AdFormat::Interstitial, n.Units().interstitialUnitId), 0);
    EXPECT_EQ(n.rig.store.GetInt(ProgressKeys::kFirstOp, 0), 1);
    EXPECT_EQ(Count(n, "step2_select_normal_mode"), 1);
    EXPECT_EQ(n.rig.store.GetInt(AnalyticsManager::kStepKey, 0), 3);
    ASSERT_FALSE(n.rig.analytics.Events().empty());
    EXPECT_EQ(Count(n, "mode_selected"), 1);

    // Back to the menu through "back_home": its ad shows, and closing it lands on the menu.
    n.Tap(n.List().btnBack);
    n.rig.Seconds(1.6);
    ASSERT_EQ(n.ads->ShowCalls(AdFormat::Interstitial, n.Units().interstitialUnitId), 1);
    n.ads->Display(AdFormat::Interstitial, n.Units().interstitialUnitId);
    n.ads->Close(AdFormat::Interstitial, n.Units().interstitialUnitId);
    n.rig.rt.RunFrames(2);
    EXPECT_TRUE(NormalModeRig::Shown(menu));
    EXPECT_TRUE(n.rig.Reported("inter_ad"));

    // The second entry waits for its interstitial once the pacing interval (real time) is over.
    n.rig.Seconds(26);
    n.ads->FinishLoad(AdFormat::Interstitial, n.Units().interstitialUnitId);
    n.rig.rt.RunFrames(2);
    n.Tap(menu.btnNormalMode);
    EXPECT_FALSE(NormalModeRig::Shown(n.List())) << "the list waits for the ad";
    n.rig.Seconds(1.6);
    ASSERT_EQ(n.ads->ShowCalls(AdFormat::Interstitial, n.Units().interstitialUnitId), 2);
    n.ads->Display(AdFormat::Interstitial, n.Units().interstitialUnitId);
    n.ads->Close(AdFormat::Interstitial, n.Units().interstitialUnitId);
    n.rig.rt.RunFrames(2);
    EXPECT_TRUE(NormalModeRig::Shown(n.List()));
    EXPECT_EQ(Count(n, "step2_select_normal_mode"), 1);
    EXPECT_EQ(Count(n, "mode_selected"), 2);
    bool closedAtSelectNormal = false;
    for (const platform::RecordedEvent& event : n.rig.analytics.Events()) {
        closedAtSelectNormal |= event.name == "inter_ad" && event.params.value("placement", std::string()) ==
                                                                "InterstitialAdClosedEvent_select_normal";
        if (event.name == "mode_selected") {
            EXPECT_EQ(event.params.value("modes", std::string()), "normal");
        }
    }
    EXPECT_TRUE(closedAtSelectNormal);
}

TEST(ScreenMenuFlowTest, AFreshProfileShowsTheLockedMasterButtonWhoseExplanationOpensAndCloses) {
    NormalModeRig n;
    ScreenMenu& menu = n.Menu();
    EXPECT_TRUE(n.Shown(menu.btnMasterModeClocked->object()));
    EXPECT_FALSE(n.Shown(menu.btnMasterMode->object()));
    for (const auto close : {&PopupLockMasterMode::btnClose, &PopupLockMasterMode::btnOk}) {
        n.Tap(menu.btnMasterModeClocked);
        ASSERT_TRUE(n.Shown(n.LockMasterMode()));
        n.Tap(n.LockMasterMode().*close);
        EXPECT_FALSE(n.Shown(n.LockMasterMode()));
        EXPECT_TRUE(NormalModeRig::Shown(menu));
    }
    EXPECT_EQ(Count(n, "mode_selected"), 0);
}

// The open master-mode button chooses the master mode each time; the first time it skips the
// interstitial for the range's tutorial and marks "first_master" (the funnel is the announcement's),
// later times go through "select_master" to the gun carousel.
TEST(ScreenMenuFlowTest, TheOpenMasterButtonLeadsToTheTutorialFirstAndToTheCarouselAfter) {
    NormalModeRig n;
    DataManager::Instance()->GetData<DataUser>()->dataSave.isUnlockMasterMode = true;
    ScreenMenu& menu = n.Menu();
    menu.OnHide();
    menu.OnShow();
    ASSERT_TRUE(n.Shown(menu.btnMasterMode->object()));
    const int step = n.rig.store.GetInt(AnalyticsManager::kStepKey, 2);
    n.rig.Seconds(1);  // the button pulses; a tap lands on its middle all the same
    n.Tap(menu.btnMasterMode);
    auto& tutorial = *n.Ui().GetScreen<ScreenShootingRangeTutorial>();
    auto& carousel = *n.Ui().GetScreen<ScreenShootingRangeSelectGun>();
    EXPECT_TRUE(NormalModeRig::Shown(tutorial));
    EXPECT_FALSE(NormalModeRig::Shown(menu));
    EXPECT_EQ(n.rig.store.GetInt(ProgressKeys::kFirstMaster, 0), 1);
    EXPECT_EQ(n.rig.store.GetInt(AnalyticsManager::kStepKey, 2), step);
    EXPECT_EQ(Count(n, "mode_selected"), 1);

    tutorial.OnHide();
    menu.OnShow();
    n.Tap(menu.btnMasterMode);
    n.rig.rt.RunFrames(2);
    EXPECT_TRUE(NormalModeRig::Shown(carousel)) << "no ad was due";
    EXPECT_FALSE(NormalModeRig::Shown(tutorial));
    EXPECT_EQ(Count(n, "mode_selected"), 2);
    for (const platform::RecordedEvent& event : n.rig.analytics.Events()) {
        if (event.name == "mode_selected") {
            EXPECT_EQ(event.params.value("modes", std::string()), "master");
        }
    }
}

}  // namespace
