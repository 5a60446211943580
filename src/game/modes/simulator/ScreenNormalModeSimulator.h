// The screen around the handled gun: its name and bullet counter, the fire, lock, slide and
// magazine buttons, the handling tutorial (opened by itself on the first visit), a hint that
// lights up when the player has not fired for 7 seconds, settings, back, and a button that hides
// the controls and zooms the gun.
#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ScreenBase.h"
#include "game/guns/GunBase.h"
#include "game/modes/simulator/ButtonCustom.h"

class ScreenNormalModeSimulator : public ScreenBase {
public:
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Transform> tfBulletContent;  // the group holding the bullet counter
    engine::Ref<engine::Text> tmpGunName;
    engine::Ref<engine::Text> tmpBulletCount;
    engine::Ref<ButtonCustom> btnShoot;
    engine::Ref<engine::Button> btnLock;
    engine::Ref<engine::Button> btnReloadPart;
    engine::Ref<engine::Button> btnReload;
    engine::Ref<engine::Button> btnTutorial;
    engine::Ref<engine::Button> btnCloseTutorial;
    engine::Ref<engine::Button> btnCloseTutorialFull;
    engine::Ref<engine::Transform> panelTutorial;
    engine::Ref<engine::Image> imgTutorial;
    engine::Ref<engine::Button> btnHideUI;
    engine::Color colorInactive{0.55f, 0.55f, 0.55f, 1.0f};  // the hide button's tint while the controls are hidden
    engine::Ref<engine::Image> imgHideUI;
    engine::Ref<engine::Transform> tfTutorialLight;  // points the player to the gun
    // The line of keyboard and gamepad hints; the shortcuts show it while keys are in use.
    engine::Ref<engine::Text> tmpShortcuts;

    void OnInit() override;
    void OnShow() override;
    // Keeps the gun and has it report its bullets to the counter. Returns the screen.
    ScreenNormalModeSimulator& SetGunbase(::GunBase* gun);
    // Every controller calls it after a shot: the hint is no longer needed.
    void OnGunShoot();

    [[nodiscard]] bool IsControlsShown() const { return isHideUI; }
    [[nodiscard]] float HintSecondsLeft() const { return t; }

private:
    void UpdateBullet(float bullet);
    engine::Routine HintCountdown();
    void SetGunActive(bool active);
    void Subscribe();

    engine::Ref<::GunBase> gunBase;
    bool isHideUI = true;  // true while the controls are shown (the name reads the other way)
    std::string keyTutorialSimulator{ProgressKeys::kTutorialSimulator};
    bool isShooted = false;
    float t = 7.0f;  // seconds left of the hint countdown
    engine::RoutineHandle hint_;
};
