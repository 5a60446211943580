// The range's gun carousel: wrapping both ways, taps ignored while a change animates (the click
// still heard), Fire into the chosen gun's levels and Back to the menu with their funnel steps, and
// the unasked offer drawn from the catalogue's locked guns.
#include "game/modes/range/ScreenShootingRangeSelectGun.h"

#include <gtest/gtest.h>

#include "game/core/GunAsset.h"
#include "game/core/ScreenMenu.h"
#include "game/modes/range/RangeRig.h"
#include "game/services/AnalyticsManager.h"

namespace {

using testsupport::NormalModeRig;
using testsupport::RangeRig;

// Each test starts on a carousel opened by a real tap on the menu's master mode button, not by a
// direct OnShow. r has to stay declared above carousel: members are initialised in order, and the
// reference is taken out of the rig.
struct ScreenShootingRangeSelectGunTest : ::testing::Test {
    RangeRig r;
    ScreenShootingRangeSelectGun& carousel = r.Carousel();
    void SetUp() override {
        r.n.Tap(r.n.Menu().btnMasterMode);
        r.rt().RunFrames(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on against
        // a carousel that never came up.
        ASSERT_TRUE(NormalModeRig::Shown(carousel));
    }
    // A button tapped and its change let run out.
    void Step(const engine::Ref<engine::Button>& button) {
        r.n.Tap(button);
        // A change is over within 0.6 s. Without this wait isAnim would still be set, and the next
        // tap would be ignored instead of moving the carousel.
        r.rig().Seconds(0.6);
    }
};

// The index runs 0, 11, 0, 1: Prev from the first gun lands on the last, Next from there returns
// to the first, and one more Next reaches DE. Name and picture are checked at both ends, so the
// shown gun follows the index over the wrap.
TEST_F(ScreenShootingRangeSelectGunTest, TwelveGunsWrapBothWays) {
    ASSERT_EQ(carousel.listContents.size(), 12u);
    EXPECT_EQ(carousel.index, 0);
    EXPECT_EQ(carousel.tmpGunName->text, "M9");
    EXPECT_EQ(carousel.imgReviewGun->sprite, carousel.listContents[0].template_);
    Step(carousel.btnPrev);
    EXPECT_EQ(carousel.index, 11);
    EXPECT_EQ(carousel.tmpGunName->text, "BARRETTM99");
    EXPECT_EQ(carousel.imgReviewGun->sprite, carousel.listContents[11].template_);
    Step(carousel.btnNext);
    EXPECT_EQ(carousel.index, 0);
    Step(carousel.btnNext);
    EXPECT_EQ(carousel.tmpGunName->text, "DE");
}

TEST_F(ScreenShootingRangeSelectGunTest, TapsDuringAChangeAreIgnoredButClick) {
    r.n.Tap(carousel.btnNext);
    EXPECT_EQ(carousel.tmpGunName->text, "DE") << "the name changes at once";
    EXPECT_TRUE(carousel.isAnim);
    // The change is still running 0.1 s in, which is when the two further taps have to be dropped.
    // The index already moved to 1 with the first tap.
    r.rig().Seconds(0.1);
    r.n.Tap(carousel.btnNext);
    r.n.Tap(carousel.btnPrev);
    EXPECT_EQ(carousel.index, 1);
    r.rig().Seconds(0.5);
    EXPECT_FALSE(carousel.isAnim);
    // Both scales must end at exactly 1, or the picture and the button would stay the wrong size
    // after a change.
    EXPECT_EQ(carousel.imgReviewGun->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(carousel.btnFire->transform().LocalScale().x, 1.0f);
    Step(carousel.btnNext);
    EXPECT_EQ(carousel.index, 2);
}

TEST_F(ScreenShootingRangeSelectGunTest, FireLeadsToTheGunsLevelsAndBackToTheMenuEachWithItsFunnelStep) {
    // The stored step number goes into the event's name and moves on by one when the step is
    // reported: 12 gives step12_fire_master and leaves 13.
    r.n.rig.store.SetInt(AnalyticsManager::kStepKey, 12);
    Step(carousel.btnNext);
    r.n.Tap(carousel.btnFire);
    r.rt().RunFrames(1);
    EXPECT_FALSE(NormalModeRig::Shown(carousel));
    ASSERT_TRUE(NormalModeRig::Shown(r.Levels()));
    EXPECT_EQ(r.Levels().content.gunType, GunType::DE);
    EXPECT_EQ(r.Levels().listLevels.size(), 10u);
    EXPECT_TRUE(r.rig().Reported("step12_fire_master"));
    EXPECT_EQ(r.n.rig.store.GetInt(AnalyticsManager::kStepKey, 0), 13);

    r.n.Tap(r.Levels().btnBack);
    r.rt().RunFrames(1);
    EXPECT_TRUE(NormalModeRig::Shown(carousel));
    EXPECT_EQ(carousel.tmpGunName->text, "DE") << "the carousel keeps its place";
    // The Fire tap left 13 in the store, so 12 is put back for the step12 name expected from Back.
    r.n.rig.store.SetInt(AnalyticsManager::kStepKey, 12);
    r.n.Tap(carousel.btnBack);
    r.rt().RunFrames(1);
    EXPECT_TRUE(NormalModeRig::Shown(r.n.Menu()));
    EXPECT_TRUE(r.rig().Reported("step12_back_list"));
    EXPECT_FALSE(carousel.tfEmbers->ActiveSelf()) << "the stage goes with the screen";
}

TEST_F(ScreenShootingRangeSelectGunTest, AShowingMayOfferOneOfTheCatalogsLockedGuns) {
    // SetUp has already shown the carousel once. The offer is decided as the screen shows, so it
    // is hidden, canShowAd is set, and only then is it shown again.
    carousel.OnHide();
    r.Ui().canShowAd = true;
    carousel.OnShow();
    ASSERT_TRUE(r.n.Shown(r.n.UnlockGun()));
    // Which gun is offered is not fixed, so the popup's name is compared with each locked gun and
    // one match is enough.
    bool locked = false;
    for (const GunData* gun : DataManager::Instance()->GetAsset<GunAsset>()->GetListDataLock()) {
        locked = locked || gun->gunInfo.gunName == r.n.UnlockGun().tmpGunName->text;
    }
    EXPECT_TRUE(locked);
    EXPECT_FALSE(r.Ui().canShowAd) << "the offer's timer restarts";
}

}  // namespace
