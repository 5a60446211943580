// The shooting-complete popup.
#include "game/modes/simulator/PopupShootingComplete.h"

#include "engine/SceneObject.h"
#include "game/ads/AdsManager.h"
#include "game/framework/AudioManager.h"
#include "game/guns/InputManager.h"

// Closes the popup by way of an ad: OK hides the rectangle ad, asks for another ad unit and leaves
// the closing to its callback. OnHide then brings back the gun kept by SetGun and turns input on.
void PopupShootingComplete::OnInit() {
    PopupBase::OnInit();
    if (engine::Button* ok = btnOk.Get()) {
        ok->AddListener([this] {
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->PlaySound(AudioType::CLICK);
            }
            AdsManager* ads = AdsManager::instance;
            // With no ads manager no callback would ever come, so the popup closes at once.
            if (ads == nullptr) {
                OnHide();
                return;
            }
            ads->HideMRECs();
            // The popup may be gone when the callback runs, hence the Ref.
            ads->ShowAdUnit([self = engine::Ref<PopupShootingComplete>(this)] {
                if (PopupShootingComplete* popup = self.Get()) {
                    popup->OnHide();
                }
            },
                            "popup_master_gun_click");
        });
    }
}

void PopupShootingComplete::OnHide() {
    PopupBase::OnHide();
    if (::GunBase* gun = GunBase.Get()) {
        gun->object().SetActive(true);
    }
    if (InputManager* input = InputManager::Instance()) {
        input->SetActive(true);
    }
}

void PopupShootingComplete::SetGun(::GunBase* gun) {
    GunBase = gun;
    if (AdsManager* ads = AdsManager::instance) {
        ads->ShowMRECs();
    }
}
