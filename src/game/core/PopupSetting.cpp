// The settings popup.
#include "game/core/PopupSetting.h"

#include <utility>

#include "game/core/DataUser.h"
#include "game/core/UiHelper.h"
#include "game/guns/InputManager.h"

namespace {

void SetTouchRouting(bool on) {
    if (InputManager* input = InputManager::Instance()) {
        input->SetActive(on);
    }
}

// Either picture may be unset; the other still follows the setting.
void ShowPair(const engine::Ref<engine::SceneObject>& on, const engine::Ref<engine::SceneObject>& off, bool isOn) {
    if (engine::SceneObject* picture = on.Get()) {
        picture->SetActive(isOn);
    }
    if (engine::SceneObject* picture = off.Get()) {
        picture->SetActive(!isOn);
    }
}

}  // namespace

void PopupSetting::OnInit() {
    if (const DataUser* user = UiHelper::Profile()) {
        isSoundOn = user->HasSound();
        isVibrateOn = user->HasVibration();
        isFlash = user->HasFlash();
    }
    // The click follows the toggle, so switching sound on is heard and switching it off is not.
    UiHelper::Listen(btnSound, [this] {
        OnSoundButtonClick();
        UiHelper::PlayClick();
    });
    UiHelper::Listen(btnVibrate, [this] {
        OnVibrateButtonClick();
        UiHelper::PlayClick();
    });
    UiHelper::Listen(btnClose, [this] {
        OnHide();
        UiHelper::PlayClick();
    });
    UiHelper::Listen(btnFlash, [this] {
        OnFlashButtonClick();
        UiHelper::PlayClick();
    });
    // The base call reaches this class's OnHide through virtual dispatch, so start-up also turns
    // touch routing on and runs, then drops, callbacks subscribed by then.
    PopupBase::OnInit();
}

void PopupSetting::OnShow() {
    PopupBase::OnShow();
    // The pictures are redrawn from the flags held here; the profile is not read again on opening.
    Refesh();
    SetTouchRouting(false);
}

// Undoes what OnShow did to touch routing, and does so before the callbacks run, so one that opens
// the popup again leaves routing off.
void PopupSetting::OnHide() {
    PopupBase::OnHide();
    SetTouchRouting(true);
    // Taken out first: a callback that opens the popup again subscribes for the next closing.
    std::vector<std::function<void()>> callbacks = std::exchange(hideSettingCallback, {});
    for (const std::function<void()>& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

// A callback serves one closing only, because OnHide empties the list; whoever wants the next
// closing too must subscribe again.
void PopupSetting::SubscribeCallback(std::function<void()> callback) {
    hideSettingCallback.push_back(std::move(callback));
}

void PopupSetting::Refesh() {
    ShowPair(iconSound_On, iconSound_Off, isSoundOn);
    ShowPair(iconVibrate_On, iconVibrate_Off, isVibrateOn);
    ShowPair(iconFlash_On, iconFlash_Off, isFlash);
}

// Without a profile the flag and pictures still change, but the choice is handed to nothing that
// could keep it.
void PopupSetting::OnSoundButtonClick() {
    isSoundOn = !isSoundOn;
    if (DataUser* user = UiHelper::Profile()) {
        user->SetSound(isSoundOn);
    }
    Refesh();
}

void PopupSetting::OnVibrateButtonClick() {
    isVibrateOn = !isVibrateOn;
    if (DataUser* user = UiHelper::Profile()) {
        user->SetVibration(isVibrateOn);
    }
    Refesh();
}

void PopupSetting::OnFlashButtonClick() {
    isFlash = !isFlash;
    if (DataUser* user = UiHelper::Profile()) {
        user->SetFlash(isFlash);
    }
    Refesh();
}
