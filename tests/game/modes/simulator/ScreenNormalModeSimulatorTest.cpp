// The simulator screen: the first-visit tutorial, the 7-second hint, the counter, the
// hide-the-controls toggle with its zoom, the gun buttons' funnel checkpoints, back, and a new
// gun replacing the old one.
#include "game/modes/simulator/ScreenNormalModeSimulator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/guns/BenchGun.h"
#include "game/guns/FlashManager.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"
#include "game/services/AnalyticsManager.h"

namespace {

using testsupport::BenchGun;

// This overload is chosen for transforms ahead of the template below. Both take an empty reference
// as inactive.
bool Active(const engine::Ref<engine::Transform>& tf) { return tf && tf->object().ActiveInHierarchy(); }
template <typename T>
bool Active(const engine::Ref<T>& widget) {
    return widget && widget->object().ActiveInHierarchy();
}

TEST(ScreenNormalModeSimulatorFirstVisit, TheTutorialHidesTheGunAndHoldsTouchesForTwoSeconds) {
    // With false the rig leaves the tutorial's key unset, which is what makes this count as a
    // first visit.
    testsupport::SimulatorRig rig(false);
    BenchGun bench("Ak47Controller", "UmpLock");
    GunBase& gun = rig.Spawn(bench.data);
    ScreenNormalModeSimulator& screen = rig.Screen();
    EXPECT_TRUE(Active(screen.panelTutorial));
    EXPECT_FALSE(gun.object().ActiveSelf());
    EXPECT_FALSE(InputManager::Instance()->object().ActiveSelf());
    // 1.9 s is 114 frames and the later 0.2 s adds 12, so the two sets of checks stand at frames
    // 114 and 126, on either side of the two-second mark at 120.
    rig.Seconds(1.9);
    EXPECT_FALSE(InputManager::Instance()->object().ActiveSelf());
    // The visit is marked as seen when the hold ends, not when the tutorial opens.
    EXPECT_FALSE(rig.store.HasKey(ProgressKeys::kTutorialSimulator));
    rig.Seconds(0.2);
    EXPECT_TRUE(InputManager::Instance()->object().ActiveSelf());
    EXPECT_EQ(rig.store.GetInt(ProgressKeys::kTutorialSimulator, 0), 1);
    EXPECT_EQ(rig.camera->PendingRequests(), 0) << "no torch request before the tutorial closes";

    // The first visit is closed with a different button from the one used when the tutorial is
    // opened by hand, as the next test does.
    rig.TapWidget(screen.btnCloseTutorialFull->object());
    rig.rt.RunFrames(1);
    EXPECT_FALSE(Active(screen.panelTutorial));
    EXPECT_TRUE(gun.object().ActiveSelf());
    EXPECT_EQ(rig.camera->PendingRequests(), 1) << "closing the tutorial asks for the torch";
}

TEST(ScreenNormalModeSimulatorFirstVisit, TheTutorialButtonShowsTheGunsPictureAndHidesTheGun) {
    testsupport::SimulatorRig rig;
    BenchGun bench("Ak47Controller", "UmpLock");
    GunBase& gun = rig.Spawn(bench.data);
    ScreenNormalModeSimulator& screen = rig.Screen();
    EXPECT_FALSE(Active(screen.panelTutorial));
    rig.TapWidget(screen.btnTutorial->object());
    EXPECT_TRUE(Active(screen.panelTutorial));
    EXPECT_FALSE(gun.object().ActiveSelf());
    // The picture comes from the record of the gun on the bench, so it has to follow whichever gun
    // is spawned.
    EXPECT_EQ(screen.imgTutorial->sprite, gun.gunData.spriteTutorial);
    rig.TapWidget(screen.btnCloseTutorial->object());
    EXPECT_FALSE(Active(screen.panelTutorial));
    EXPECT_TRUE(gun.object().ActiveSelf());
}

// The members are built in this order: the rig loads the scene, bench supplies the record, and the
// gun is spawned from both. The gun is therefore already on screen when a test begins, and the
// hint's countdown is running.
struct ScreenNormalModeSimulatorTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    BenchGun bench{"Ak47Controller", "UmpLock"};
    GunBase* gun = &rig.Spawn(bench.data);
    ScreenNormalModeSimulator& screen = rig.Screen();
};

TEST_F(ScreenNormalModeSimulatorTest, TheHintLightsUpAfterSevenSecondsWithoutAShot) {
    EXPECT_FALSE(Active(screen.panelTutorial));
    // 6.9 s is 414 frames and the next 0.2 s brings 426; the hint is due between them, at frame
    // 420.
    rig.Seconds(6.9);
    EXPECT_FALSE(Active(screen.tfTutorialLight));
    rig.Seconds(0.2);
    EXPECT_TRUE(Active(screen.tfTutorialLight));
    // The screen is told of the shot directly, so the gun need not be loaded to test the hint
    // alone.
    screen.OnGunShoot();
    EXPECT_FALSE(Active(screen.tfTutorialLight)) << "a shot puts it out at once";
}

TEST_F(ScreenNormalModeSimulatorTest, AShotWithinSevenSecondsKeepsTheHintDark) {
    gun->OnReload();
    gun->OnReloadPart();
    // The loading movement needs this pause before the lock is worked. The shot then falls at 0.4
    // s, well inside the seven seconds, and the 8 s that follow would show a countdown it had
    // failed to stop.
    rig.Seconds(0.4);
    gun->OnLock();
    gun->OnShoot();
    rig.Seconds(8);
    EXPECT_FALSE(Active(screen.tfTutorialLight));
}

TEST_F(ScreenNormalModeSimulatorTest, ShowingAgainRestartsTheCountdownRatherThanRunningTwo) {
    rig.Seconds(5);
    screen.OnShow();
    // Only 2.5 s have passed since the second show. A first countdown left running would have lit
    // the hint half a second ago.
    rig.Seconds(2.5);  // 7.5 s after the first show
    EXPECT_FALSE(Active(screen.tfTutorialLight));
    // 2.5 s and 4.6 s make 7.1 s since the second show, just past the limit of the restarted
    // countdown.
    rig.Seconds(4.6);
    EXPECT_TRUE(Active(screen.tfTutorialLight));
}

TEST_F(ScreenNormalModeSimulatorTest, TheCounterFollowsTheGun) {
    EXPECT_EQ(screen.tmpBulletCount->text, "0");
    EXPECT_EQ(screen.tmpGunName->text, gun->gunData.gunInfo.gunName);
    rig.TapWidget(screen.btnReload->object());
    EXPECT_EQ(screen.tmpBulletCount->text, "30");
    gun->RemoveBullet();
    EXPECT_EQ(screen.tmpBulletCount->text, "29");
}

TEST_F(ScreenNormalModeSimulatorTest, HidingTheControlsZoomsInAndTintsTheButtonShowingThemZoomsOut) {
    // The resting scale is read before the press, since both later checks are measured from it.
    const float rest = gun->tfScale->LocalScale().x;
    rig.TapWidget(screen.btnHideUI->object());
    EXPECT_FALSE(screen.IsControlsShown());
    for (const engine::SceneObject* control :
         {&screen.btnBack->object(), &screen.tmpGunName->object(), &screen.tfBulletContent->object(),
          &screen.btnShoot->object(), &screen.btnLock->object(), &screen.btnReloadPart->object(),
          &screen.btnReload->object(), &screen.btnTutorial->object(), &screen.btnSetting->object()}) {
        // ActiveSelf is asked here, so each control must be switched off itself and not merely sit
        // under a hidden parent.
        EXPECT_FALSE(control->ActiveSelf()) << control->Name();
    }
    // The toggle has to stay visible, being the button that brings the controls back.
    EXPECT_TRUE(Active(screen.btnHideUI));
    EXPECT_EQ(screen.imgHideUI->color, screen.colorInactive);
    rig.Seconds(0.55);
    EXPECT_NEAR(gun->tfScale->LocalScale().x, rest + gun->offsetScale, 1e-4f);

    rig.TapWidget(screen.btnHideUI->object());
    EXPECT_TRUE(screen.IsControlsShown());
    EXPECT_TRUE(Active(screen.btnShoot));
    EXPECT_EQ(screen.imgHideUI->color, engine::Color::White());
    rig.Seconds(0.55);
    // Zooming out returns to the scale read at the start, so a full round leaves no offset behind
    // to add up.
    EXPECT_NEAR(gun->tfScale->LocalScale().x, rest, 1e-4f);
}

TEST_F(ScreenNormalModeSimulatorTest, EachGunButtonReportsItsFunnelStepOnlyAtThatStep) {
    struct Case {
        const char* button;
        int step;
        const char* event;
    };
    const Case cases[] = {
        {"btnReload", 5, "step5_ac_pull_magazine"},
        {"btnLock", 6, "step6_ac_pull_lock"},
        {"btnReloadPart", 7, "step7_ac_pull_reload_part"},
    };
    // The parts' own first-touch reports are spent, so only the buttons' checkpoints are heard.
    for (const std::string_view flag : {GunElementBase::kFlagMagazine, GunElementBase::kFlagLock,
                                        GunElementBase::kFlagReloadPart, GunElementBase::kFlagShoot}) {
        rig.store.SetInt(flag, 1);
    }
    for (const Case& c : cases) {
        // Each button is tried off its step first, because an event once recorded stays recorded.
        // For btnReload the counter is 6, where nothing may be reported, then 5, where the press
        // reports and moves it to 6.
        rig.store.SetInt(AnalyticsManager::kStepKey, c.step + 1);
        rig.TapWidget(*rig.rt.scene().Find(c.button));
        EXPECT_FALSE(rig.Reported(c.event)) << c.button << " off its step";
        rig.store.SetInt(AnalyticsManager::kStepKey, c.step);
        rig.TapWidget(*rig.rt.scene().Find(c.button));
        EXPECT_TRUE(rig.Reported(c.event)) << c.button;
        EXPECT_EQ(rig.store.GetInt(AnalyticsManager::kStepKey, 0), c.step + 1);
    }
}

TEST_F(ScreenNormalModeSimulatorTest, BackDestroysTheGunAndLeadsToTheGunList) {
    // The reference turns empty once the gun is destroyed, which the raw pointer in the fixture
    // cannot show.
    const engine::Ref<GunBase> old = gun;
    ScreenNormalModeSelectGun& list = *UIManager::Instance()->GetScreen<ScreenNormalModeSelectGun>();
    // The list must be hidden beforehand, or finding it shown at the end would not prove that back
    // opened it.
    ASSERT_FALSE(list.isShowing);
    rig.TapWidget(screen.btnBack->object());
    rig.rt.RunFrames(1);
    EXPECT_FALSE(screen.isShowing);
    EXPECT_FALSE(old);
    EXPECT_EQ(rig.Mode().Gun(), nullptr);
    EXPECT_TRUE(list.isShowing);
}

TEST_F(ScreenNormalModeSimulatorTest, ANewGunReplacesTheOldOneWhichNeverComesBackLoaded) {
    gun->OnReload();
    gun->OnReloadPart();
    rig.Seconds(0.4);
    const engine::Ref<GunBase> old = gun;
    GunBase& fresh = rig.Spawn(bench.data);
    // The frame gives the old gun's destruction time to take effect before the reference is
    // tested.
    rig.rt.RunFrames(1);
    EXPECT_FALSE(old) << "destroyed, not pooled";
    EXPECT_EQ(fresh.bulletCount, 0);
    EXPECT_EQ(screen.tmpBulletCount->text, "0");
    // Working the lock and firing without a magazine checks that no round came over from the
    // loaded gun, and that the count stays at 0 instead of going below it.
    fresh.OnLock();
    fresh.OnShoot();
    EXPECT_EQ(fresh.bulletCount, 0);
}

}  // namespace
