// The offer to unlock a gun by watching a rewarded ad: the gun's name and large picture, a
// watch button, and once the reward is earned the gun unlocked for good and an OK. Its body pops
// in and settles at 0.7 of its authored size.
#pragma once

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/core/GunData.h"
#include "game/core/PopupBase.h"

class PopupUnlockGun : public PopupBase {
public:
    static constexpr float kSettledScale = 0.7f;  // where the body rests after popping in

    engine::Ref<engine::Text> tmpGunName;
    engine::Ref<engine::Image> imgGunReview;
    engine::Ref<engine::Transform> tfPanelOff;  // the offer with the watch button
    engine::Ref<engine::Transform> tfPanelOn;   // shown once the gun is unlocked
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnCompleteOk;
    engine::Ref<engine::Button> btnWatchAds;
    GunData gunData;                           // the offered gun
    engine::Ref<engine::Transform> tfContent;  // the body that is animated

    void OnInit() override;
    void OnShow() override;
    // Puts the gun into the popup with the offer panel up. Returns the popup.
    PopupUnlockGun& SetData(const GunData& data);
    // The offer nobody asked for, made by both gun lists when the UI manager's timer allows an ad:
    // a random gun of the catalogue's locked ones (not the profile's: a gun the player has
    // unlocked may still be offered, and watching then changes only the panels), and the timer
    // started again.
    static void OfferLockedGun();

private:
    void OnClickedWatchAds();
};
