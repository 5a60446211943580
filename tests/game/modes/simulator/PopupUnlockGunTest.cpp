// The unlock offer: its body pops in to full size and settles at 0.7 of it; SetData puts the
// offer panel up with the gun's name and picture (or none for a gun not drawn yet); close and OK
// put it away.
#include "game/modes/simulator/PopupUnlockGun.h"

#include <gtest/gtest.h>

#include "game/modes/simulator/NormalModeRig.h"

namespace {

using testsupport::NormalModeRig;

TEST(PopupUnlockGunTest, TheBodyPopsInToFullSizeInHalfASecondAndSettlesAtSevenTenths) {
    NormalModeRig n;
    PopupUnlockGun& popup = n.UnlockGun();
    popup.SetData(testsupport::GunDataOf(GunType::AK47LAVA)).OnShow();
    const engine::Transform& body = *popup.tfContent;
    EXPECT_EQ(body.LocalScale().x, 0.0f);
    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        n.rig.rt.RunFrames(1);
        largest = std::max(largest, body.LocalScale().x);
    }
    EXPECT_NEAR(largest, 1.0f, 0.01f);
    n.rig.Seconds(0.55);
    EXPECT_FLOAT_EQ(body.LocalScale().x, PopupUnlockGun::kSettledScale);
    EXPECT_FLOAT_EQ(body.LocalScale().y, PopupUnlockGun::kSettledScale);

    // Shown again mid-way, it starts from nothing again rather than settling twice.
    popup.OnShow();
    EXPECT_EQ(body.LocalScale().x, 0.0f);
    n.rig.Seconds(1.1);
    EXPECT_FLOAT_EQ(body.LocalScale().x, PopupUnlockGun::kSettledScale);
}

TEST(PopupUnlockGunTest, SetDataPutsTheOfferUpForTheGunAndCloseOrOkPutsItAway) {
    NormalModeRig n;
    PopupUnlockGun& popup = n.UnlockGun();
    for (const GunType type : {GunType::AK47, GunType::AK47LAVA}) {
        const GunData data = testsupport::GunDataOf(type);
        popup.SetData(data).OnShow();
        n.rig.Seconds(1.1);
        EXPECT_EQ(popup.gunData.gunType, type);
        EXPECT_EQ(popup.tmpGunName->text, data.gunInfo.gunName);
        EXPECT_EQ(popup.imgGunReview->sprite, data.spriteReviewUnlock);
        // No picture yet: nothing drawn rather than a filled rectangle.
        EXPECT_EQ(popup.imgGunReview->color.a, data.spriteReviewUnlock != nullptr ? 1.0f : 0.0f);
        EXPECT_TRUE(popup.tfPanelOff->object().ActiveSelf());
        EXPECT_FALSE(popup.tfPanelOn->object().ActiveSelf());
        n.Tap(popup.btnClose);
        EXPECT_FALSE(n.Shown(popup));
    }
    popup.OnShow();
    popup.tfPanelOn->object().SetActive(true);
    popup.tfPanelOff->object().SetActive(false);
    n.rig.Seconds(1.1);
    n.Tap(popup.btnCompleteOk);
    EXPECT_FALSE(n.Shown(popup));
}

}  // namespace
