// A row of the gun list.
#include "game/modes/simulator/ItemGun.h"

#include <string>

#include "engine/SceneObject.h"
#include "game/core/DataUser.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/modes/simulator/PopupUnlockGun.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"

// Fills a list row from a gun's data and passes its taps on: select goes to the list screen, lock
// opens the unlock popup for the same gun. Init may run again on the same row with another gun;
// the button handlers read gunData when tapped, so they follow the latest one. Refesh alone
// decides which button shows, from the profile.
void ItemGun::Init(const GunData& data, ScreenNormalModeSelectGun* screen) {
    gunData = data;
    screenNormal = screen;
    object().SetName(kNamePrefix + std::string(GunTypeName(data.gunType)));
    // A model drawn later has no icon yet: its row shows the name alone, across the row, rather
    // than the filled rectangle an image without a picture would be.
    const bool hasIcon = data.spriteIcon != nullptr;
    if (engine::Image* icon = imgGun.Get()) {
        icon->sprite = data.spriteIcon;
        icon->SetNativeSize();
        icon->object().SetActive(hasIcon);
    }
    for (const engine::Ref<engine::Text>& label : {tmpGunName, tmpGunNameWide}) {
        if (engine::Text* name = label.Get()) {
            name->text = data.gunInfo.gunName;
        }
    }
    UiHelper::SetActive(tmpGunName, hasIcon);
    UiHelper::SetActive(tmpGunNameWide, !hasIcon);
    Refesh();
    // Listeners are added once per row; adding them at every Init would make one tap run its
    // handler several times.
    if (!subscribed_) {
        subscribed_ = true;
        UiHelper::Listen(btnSelect, [this] { OnSelectGunClicked(); });
        UiHelper::Listen(btnLock, [this] { OnLockClicked(); });
    }
}

void ItemGun::Refesh() {
    const DataUser* user = UiHelper::Profile();
    // Without a profile the gun counts as locked.
    isUnlocked = user != nullptr && user->IsGunUnlocked(gunData.gunType);
    UiHelper::SetActive(btnSelect, isUnlocked);
    UiHelper::SetActive(btnLock, !isUnlocked);
}

void ItemGun::SelectGun() { UiHelper::SetActive(tfHighlight, true); }

void ItemGun::DeselectGun() { UiHelper::SetActive(tfHighlight, false); }

void ItemGun::OnSelectGunClicked() {
    // The row lights its own frame before the screen is told, so the highlight appears even if the
    // screen is gone.
    SelectGun();
    UiHelper::PlayClick();
    if (ScreenNormalModeSelectGun* screen = screenNormal.Get()) {
        screen->SelectGun(this, gunData);
    }
}

void ItemGun::OnLockClicked() {
    UiHelper::PlayClick();
    if (UIManager* ui = UIManager::Instance()) {
        if (PopupUnlockGun* popup = ui->GetPopup<PopupUnlockGun>()) {
            popup->SetData(gunData).OnShow();
        }
    }
}
