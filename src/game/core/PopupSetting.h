// The settings: sound, vibration and camera-torch flash, each a button that flips its setting in
// the profile (stored at once) and shows an on or an off picture. While it is open no touch
// reaches a gun behind it; closing it calls, once, whatever its opener subscribed.
#pragma once

#include <functional>
#include <vector>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/core/PopupBase.h"

class PopupSetting : public PopupBase {
public:
    engine::Ref<engine::Button> btnSound;
    engine::Ref<engine::Button> btnVibrate;
    engine::Ref<engine::Button> btnFlash;
    engine::Ref<engine::Button> btnClose;
    // The on and off pictures of each setting; exactly one of each pair is active.
    engine::Ref<engine::SceneObject> iconSound_On;
    engine::Ref<engine::SceneObject> iconSound_Off;
    engine::Ref<engine::SceneObject> iconVibrate_On;
    engine::Ref<engine::SceneObject> iconVibrate_Off;
    engine::Ref<engine::SceneObject> iconFlash_On;
    engine::Ref<engine::SceneObject> iconFlash_Off;

    // The popup's copy of the settings, read from the profile once, at start-up.
    bool isSoundOn = true;
    bool isVibrateOn = true;
    bool isFlash = true;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    // Called once when the popup next closes, then forgotten.
    void SubscribeCallback(std::function<void()> callback);

private:
    void Refesh();
    void OnSoundButtonClick();
    void OnVibrateButtonClick();
    void OnFlashButtonClick();

    std::vector<std::function<void()>> hideSettingCallback;
};
