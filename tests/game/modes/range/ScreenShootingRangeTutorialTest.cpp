// The range tutorial: the gun's glide, then the swipe hint shrinking, then the fire button pulsing
// in the second step; one demonstration shot however often it is tapped, with its checkpoint; the
// confetti and the completion panel on real time; Menu at any moment, cancelling what is pending.
#include "game/modes/range/ScreenShootingRangeTutorial.h"

#include <gtest/gtest.h>

#include "game/modes/range/RangeRig.h"
#include "game/services/AnalyticsManager.h"

namespace {

using testsupport::NormalModeRig;
using testsupport::RangeRig;

// Shows the tutorial directly with the menu hidden, so its script starts as SetUp ends and the
// waits in the tests count from there.
struct ScreenShootingRangeTutorialTest : ::testing::Test {
    RangeRig r;
    ScreenShootingRangeTutorial& tutorial = r.Tutorial();
    void SetUp() override {
        r.Ui().HideScreen<ScreenMenu>();
        tutorial.OnShow();
    }
    // Centres are taken in the interface's reference coordinates, which lets objects under
    // different parents be compared; their local positions could not be.
    [[nodiscard]] engine::Vector2 Centre(const engine::Transform& t) {
        return r.rt().ui().ReferenceRectOf(t.object()).Center();
    }
    // Counts events of exactly this name, so a step reported twice shows up as 2 and not merely as
    // present.
    [[nodiscard]] int Count(const std::string& name) const {
        int count = 0;
        for (const platform::RecordedEvent& event : r.n.rig.analytics.Events()) {
            count += event.name == name ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ScreenShootingRangeTutorialTest, TheGunGlidesInThenTheSwipeHintGivesWayToThePulsingFireButton) {
    EXPECT_FALSE(tutorial.btnFire->object().ActiveSelf()) << "not before the second step";
    EXPECT_FALSE(tutorial.step2->object().ActiveSelf());
    // The glide has ended by 2.05 s and the hint is gone by 3.1 s (2.05 + 1.05). This is why the
    // other tests wait 3.1 s before they use the fire button.
    r.rig().Seconds(2.05);
    const engine::Vector2 at = Centre(*tutorial.gun);
    const engine::Vector2 target = Centre(*tutorial.tfTarget);
    EXPECT_NEAR(at.x, target.x, 1.0f);
    EXPECT_NEAR(at.y, target.y, 1.0f);
    EXPECT_TRUE(tutorial.tfTmpSwipe->object().ActiveSelf());
    r.rig().Seconds(1.05);
    EXPECT_FALSE(tutorial.tfTmpSwipe->object().ActiveSelf());
    EXPECT_TRUE(r.n.Shown(tutorial.btnFire->object()));
    // The button sits under step2, so it can only be seen while step2 is active too.
    EXPECT_EQ(tutorial.btnFire->transform().Parent(), tutorial.step2.Get());
    r.rig().Seconds(0.4);
    EXPECT_GT(tutorial.btnFire->transform().LocalScale().x, 1.1f) << "pulsing";
}

TEST_F(ScreenShootingRangeTutorialTest, OneDemonstrationShotHoweverOftenTheButtonIsTapped) {
    r.n.rig.store.SetInt(AnalyticsManager::kStepKey, 11);
    r.rig().Seconds(3.1);
    // Click() calls the button itself instead of putting a finger on the screen, so the second
    // call does not depend on the button still being visible after the first.
    tutorial.btnFire->Click();
    tutorial.btnFire->Click();
    EXPECT_TRUE(tutorial.isShoot);
    EXPECT_TRUE(tutorial.hole->object().ActiveSelf());
    EXPECT_FALSE(tutorial.btnFire->object().ActiveSelf());
    EXPECT_FALSE(tutorial.step2->object().ActiveSelf());
    EXPECT_EQ(Count("step11_tap_shoot_master"), 1);
    // One report takes the stored step from 11 to 12; the second click must not move it further.
    EXPECT_EQ(r.n.rig.store.GetInt(AnalyticsManager::kStepKey, 0), 12);
    // The picture kicks back toward -x: it faces right.
    const float before = tutorial.gun->LocalPosition().x;
    // The button is hidden by now, so the shot is called directly. The position was read just
    // before, and two frames give the kick time to show.
    tutorial.OnFire();
    r.rt().RunFrames(2);
    EXPECT_LT(tutorial.gun->LocalPosition().x, before);
}

TEST_F(ScreenShootingRangeTutorialTest, TheCelebrationAndThePanelComeOnRealTime) {
    r.rig().Seconds(3.1);
    tutorial.btnFire->Click();
    // Scaled time stops right after the tap. Whatever still happens in the next three seconds must
    // therefore be running on real time.
    r.rt().SetTimeScale(0.0f);
    // At 1.05 s after the tap the gun has gone and the confetti is out, but the panel is not due
    // yet. The next wait brings the total to 3.05 s, just past the panel's three seconds.
    r.rig().Seconds(1.05);
    EXPECT_FALSE(tutorial.gun->object().ActiveSelf());
    EXPECT_TRUE(tutorial.fxConfetti->IsEmitting() || tutorial.fxConfetti->IsPlaying());
    EXPECT_FALSE(tutorial.popupComplete->object().ActiveSelf());
    r.rig().Seconds(2.0);
    EXPECT_TRUE(tutorial.popupComplete->object().ActiveSelf()) << "three seconds after the tap, time scale 0";
    r.rt().SetTimeScale(1.0f);
    // The panel becomes active before it reaches its place, so its height is checked only after
    // another 1.1 s.
    r.rig().Seconds(1.1);
    EXPECT_NEAR(tutorial.panelComplete->LocalPosition().y, ScreenShootingRangeTutorial::kPanelY, 1e-3f);
    r.n.Tap(tutorial.btnMenu);
    EXPECT_TRUE(NormalModeRig::Shown(r.Carousel()));
    EXPECT_FALSE(NormalModeRig::Shown(tutorial));
}

TEST_F(ScreenShootingRangeTutorialTest, MenuWorksAtAnyMomentAndCancelsWhatIsPending) {
    r.rig().Seconds(3.1);
    tutorial.btnFire->Click();
    // Half a second after the shot, both the confetti (about 1 s) and the panel (3 s) are still
    // pending. Leaving now and waiting 4 s more passes both moments, so anything left uncancelled
    // would show.
    r.rig().Seconds(0.5);
    r.n.Tap(tutorial.btnSkip);
    EXPECT_TRUE(NormalModeRig::Shown(r.Carousel()));
    EXPECT_FALSE(NormalModeRig::Shown(tutorial));
    r.rig().Seconds(4);
    EXPECT_FALSE(tutorial.popupComplete->object().ActiveSelf()) << "nothing of the script runs on";
    EXPECT_FALSE(tutorial.fxConfetti->IsPlaying());
}

}  // namespace
