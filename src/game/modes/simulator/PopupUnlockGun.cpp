// The rewarded gun unlock.
#include "game/modes/simulator/PopupUnlockGun.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/core/DataUser.h"
#include "game/core/GunAsset.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"

namespace {

// Offers a locked gun in exchange for a rewarded video. SetData fills the popup and returns it, so
// that OnShow can be chained to play the opening animation. The reward callback unlocks the gun in
// the profile, switches the panels and refreshes the gun list. OfferLockedGun takes the same path
// with a randomly picked locked gun.
constexpr float kPopSeconds = 0.5f;

}  // namespace

void PopupUnlockGun::OnInit() {
    PopupBase::OnInit();
    UiHelper::Listen(btnWatchAds, [this] {
        OnClickedWatchAds();
        UiHelper::PlayClick();
    });
    const auto close = [this] {
        OnHide();
        UiHelper::PlayClick();
    };
    UiHelper::Listen(btnClose, close);
    UiHelper::Listen(btnCompleteOk, close);
}

void PopupUnlockGun::OnShow() {
    PopupBase::OnShow();
    engine::Transform* body = tfContent.Get();
    if (body == nullptr) {
        return;
    }
    engine::TweenSet& tweens = runtime().tweens();
    // A popup reopened during its animation still has a running tween on the body, which would
    // fight the new one over the scale.
    tweens.Kill(body);
    body->SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
    tweens.ScaleLocal(*body, 1.0f, kPopSeconds,
                      {.ease = engine::Ease::InOutCubic, .onComplete = [self = engine::Ref<PopupUnlockGun>(this)] {
                           PopupUnlockGun* popup = self.Get();
                           // The second tween starts when the first ends: half a second up to full
                           // size, then another half to kSettledScale.
                           if (engine::Transform* settle = popup != nullptr ? popup->tfContent.Get() : nullptr) {
                               popup->runtime().tweens().ScaleLocal(*settle, kSettledScale, kPopSeconds,
                                                                    {.ease = engine::Ease::InOutCubic});
                           }
                       }});
}

PopupUnlockGun& PopupUnlockGun::SetData(const GunData& data) {
    gunData = data;
    if (engine::Text* name = tmpGunName.Get()) {
        name->text = data.gunInfo.gunName;
    }
    // An earlier unlock leaves tfPanelOn showing, so each new gun starts from the off panel.
    UiHelper::SetActive(tfPanelOn, false);
    UiHelper::SetActive(tfPanelOff, true);
    if (engine::Image* picture = imgGunReview.Get()) {
        picture->sprite = data.spriteReviewUnlock;
        // A model drawn later has no picture yet: nothing rather than a filled rectangle.
        picture->color =
            data.spriteReviewUnlock != nullptr ? engine::Color::White() : engine::Color::White().WithAlpha(0.0f);
    }
    return *this;
}

void PopupUnlockGun::OnClickedWatchAds() {
    AdsManager* ads = AdsManager::instance;
    if (ads == nullptr) {
        return;
    }
    // The gun watched for, whatever the popup holds by the time the reward comes.
    const GunType gunType = gunData.gunType;
    ads->ShowRewardVideo(
        [self = engine::Ref<PopupUnlockGun>(this), gunType] {
            // The unlock goes to the profile first and does not depend on the popup, so the reward
            // counts even if the popup is gone by then.
            if (DataUser* user = UiHelper::Profile()) {
                user->UnlockGun(gunType);
            }
            if (PopupUnlockGun* popup = self.Get()) {
                UiHelper::SetActive(popup->tfPanelOn, true);
                UiHelper::SetActive(popup->tfPanelOff, false);
            }
            if (UIManager* ui = UIManager::Instance()) {
                if (ScreenNormalModeSelectGun* list = ui->GetScreen<ScreenNormalModeSelectGun>()) {
                    // The list's rows keep the unlock state they last read, so they must read it
                    // again after the profile has changed.
                    list->Refesh();
                }
            }
        },
        "unlock_gun");
}

void PopupUnlockGun::OfferLockedGun() {
    UIManager* ui = UIManager::Instance();
    GunAsset* guns = UiHelper::Guns();
    // Nothing is offered while canShowAd is false, and these early returns leave the target time
    // untouched.
    if (ui == nullptr || guns == nullptr || !ui->canShowAd) {
        return;
    }
    const std::optional<GunData*> pick = FrameWorkUtility::PickRandom(guns->GetListDataLock());
    // The pick is empty when no gun is left to unlock.
    if (!pick || *pick == nullptr) {
        return;
    }
    if (PopupUnlockGun* popup = ui->GetPopup<PopupUnlockGun>()) {
        popup->SetData(**pick).OnShow();
    }
    // Reached only once a locked gun has been picked.
    ui->UpdateTargetTime();
}
