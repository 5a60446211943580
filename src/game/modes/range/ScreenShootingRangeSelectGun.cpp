// The range gun carousel.
#include "game/modes/range/ScreenShootingRangeSelectGun.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/GunAsset.h"
#include "game/core/PopupSetting.h"
#include "game/core/ScreenMenu.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"
#include "game/modes/simulator/PopupUnlockGun.h"

// Drives a carousel over a copy of the range catalogue taken once, here. index selects the gun,
// Current turns it into a pointer or null, and ShowCurrent fills the picture, the name and the
// fire button's state from it. Step moves index and ChangeGun animates the change, with isAnim
// refusing further steps until the picture has grown back. Fire hands a copy of the gun to the
// level list and back leads to the menu; both leave from inside the ThroughInterstitial callback,
// after checking that the screen still exists.
void ScreenShootingRangeSelectGun::OnInit() {
    ScreenBase::OnInit();
    index = 0;
    listContents.clear();
    if (const DataManager* data = DataManager::Instance()) {
        if (ShootingRangeAsset* range = data->GetAsset<ShootingRangeAsset>()) {
            listContents = range->GetListData();
        }
    }
    UiHelper::Listen(btnBack, [this] { OnBackClicked(); });
    UiHelper::Listen(btnSetting, [] {
        UiHelper::PlayClick();
        if (UIManager* ui = UIManager::Instance()) {
            ui->ShowPopup<PopupSetting>();
        }
    });
    UiHelper::Listen(btnPrev, [this] { OnPrev(); });
    UiHelper::Listen(btnNext, [this] { OnNext(); });
    UiHelper::Listen(btnFire, [this] { OnFireClicked(); });
}

// The pointer leads into listContents and holds only while that vector is unchanged. An empty
// catalogue or an index out of range gives null.
const ShootingRangeContent* ScreenShootingRangeSelectGun::Current() const {
    return index >= 0 && index < static_cast<int>(listContents.size()) ? &listContents[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

void ScreenShootingRangeSelectGun::ShowCurrent() {
    const ShootingRangeContent* content = Current();
    if (content == nullptr) {
        return;
    }
    if (engine::Image* picture = imgReviewGun.Get()) {
        picture->sprite = content->template_;
        // A gun without a picture gets a transparent image, and white restores the next one that
        // has a sprite.
        picture->color = content->template_ != nullptr ? engine::Color::White() : engine::Color::Clear();
    }
    if (engine::Text* name = tmpGunName.Get()) {
        name->text = std::string(GunTypeName(content->gunType));
    }
    // A gun whose first-person template is missing can be looked at, not taken to the range.
    if (engine::Button* fire = btnFire.Get()) {
        fire->interactable = content->gunPrefab.simulator != nullptr;
    }
}

void ScreenShootingRangeSelectGun::OnShow() {
    ScreenBase::OnShow();
    ShowCurrent();
    // The stage is made active before its effects start; OnHide goes the other way, stopping the
    // effects and then switching the stage off.
    if (engine::SceneObject* stage = tfEmbers.Get()) {
        stage->SetActive(true);
    }
    for (const engine::Ref<engine::ParticleSystem>& embers : listEmbers) {
        if (engine::ParticleSystem* effect = embers.Get()) {
            effect->Play();
        }
    }
    // Comes last, so the offer is made over a screen that is already filled in.
    OfferLockedGun();
}

void ScreenShootingRangeSelectGun::OfferLockedGun() { PopupUnlockGun::OfferLockedGun(); }

void ScreenShootingRangeSelectGun::OnHide() {
    ScreenBase::OnHide();
    for (const engine::Ref<engine::ParticleSystem>& embers : listEmbers) {
        if (engine::ParticleSystem* effect = embers.Get()) {
            effect->Stop();
        }
    }
    if (engine::SceneObject* stage = tfEmbers.Get()) {
        stage->SetActive(false);
    }
}

void ScreenShootingRangeSelectGun::OnNext() { Step(1); }

void ScreenShootingRangeSelectGun::OnPrev() { Step(-1); }

// The click sounds even when the step is refused, whether for an empty catalogue or a running
// change.
void ScreenShootingRangeSelectGun::Step(int delta) {
    UiHelper::PlayClick();
    // Has to come before the modulo below, which would divide by zero with no guns.
    if (listContents.empty()) {
        engine::Log::Warning("List data empty");
        return;
    }
    if (isAnim) {
        return;
    }
    const int count = static_cast<int>(listContents.size());
    // The remainder of a negative number is negative in C++, hence the added count. With 5 guns,
    // stepping back from 0 gives -1, then 4; stepping on from 4 gives 0, then 5, then 0.
    index = ((index + delta) % count + count) % count;
    ChangeGun();
}

// Expects index to have moved already. With a single gun the index comes out the same and the
// animation still plays.
void ScreenShootingRangeSelectGun::ChangeGun() {
    const ShootingRangeContent* content = Current();
    if (content == nullptr) {
        return;
    }
    isAnim = true;
    if (engine::Text* name = tmpGunName.Get()) {
        // The name changes at once, the picture only when it has shrunk away, a quarter of a
        // second later.
        name->text = std::string(GunTypeName(content->gunType));
    }
    engine::TweenSet& tweens = runtime().tweens();
    const engine::Ref<ScreenShootingRangeSelectGun> self(this);
    if (engine::Image* picture = imgReviewGun.Get()) {
        // Drops what is still running on this transform, so two scalings never pull at it
        // together.
        tweens.Kill(&picture->transform());
        tweens.ScaleLocal(picture->transform(), 0.0f, kChangeSeconds,
                          {.ease = engine::Ease::InExpo, .onComplete = [self] {
                               ScreenShootingRangeSelectGun* screen = self.Get();
                               engine::Image* image = screen != nullptr ? screen->imgReviewGun.Get() : nullptr;
                               if (image == nullptr) {
                                   return;
                               }
                               // The picture is swapped at zero size, where the change cannot be
                               // seen.
                               screen->ShowCurrent();
                               screen->runtime().tweens().ScaleLocal(
                                   image->transform(), 1.0f, kChangeSeconds,
                                   {.ease = engine::Ease::OutExpo, .onComplete = [self] {
                                        if (ScreenShootingRangeSelectGun* done = self.Get()) {
                                            // Steps are accepted again only now, after both
                                            // halves, 0.5 s from the start of the change.
                                            done->isAnim = false;
                                        }
                                    }});
                           }});
    } else {
        // With no picture there is no callback to clear the flag later, and the carousel would
        // stay blocked.
        isAnim = false;
    }
    // The fire button shrinks and grows in step with the picture but leaves isAnim alone; the
    // picture's chain decides when the change is over.
    if (engine::Button* fire = btnFire.Get()) {
        engine::Transform& tf = fire->transform();
        tweens.Kill(&tf);
        tweens.ScaleLocal(tf, 0.0f, kChangeSeconds,
                          {.ease = engine::Ease::InExpo, .onComplete = [self] {
                               ScreenShootingRangeSelectGun* screen = self.Get();
                               if (engine::Button* button = screen != nullptr ? screen->btnFire.Get() : nullptr) {
                                   screen->runtime().tweens().ScaleLocal(button->transform(), 1.0f, kChangeSeconds,
                                                                         {.ease = engine::Ease::OutExpo});
                               }
                           }});
    }
}

void ScreenShootingRangeSelectGun::OnBackClicked() {
    UiHelper::PlayClick();
    UiHelper::ThroughInterstitial("master_select_gun_back", [self = engine::Ref<ScreenShootingRangeSelectGun>(this)] {
        ScreenShootingRangeSelectGun* screen = self.Get();
        if (screen == nullptr) {
            return;
        }
        screen->OnHide();
        if (UIManager* ui = UIManager::Instance()) {
            ui->ShowScreen<ScreenMenu>();
        }
        UiHelper::CheckPoint(12, "step12_back_list", 13);
    });
}

void ScreenShootingRangeSelectGun::OnFireClicked() {
    UiHelper::PlayClick();
    UiHelper::ThroughInterstitial("master_fire_click", [self = engine::Ref<ScreenShootingRangeSelectGun>(this)] {
        ScreenShootingRangeSelectGun* screen = self.Get();
        const ShootingRangeContent* content = screen != nullptr ? screen->Current() : nullptr;
        if (content == nullptr) {
            return;
        }
        // Copied because content points into this screen's own list; the level screen then gets
        // data that does not depend on it.
        const ShootingRangeContent chosen = *content;
        screen->OnHide();
        if (UIManager* ui = UIManager::Instance()) {
            if (ScreenShootingRangeSelectLevel* levels = ui->GetScreen<ScreenShootingRangeSelectLevel>()) {
                // InitData builds the rows first, then OnShow refreshes and shows them.
                levels->InitData(chosen).OnShow();
            }
        }
        UiHelper::CheckPoint(12, "step12_fire_master", 13);
    });
}
