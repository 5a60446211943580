// The first screen after loading: the normal-mode button and the master-mode button, which is
// shown open (and pulsing) or locked as the profile says. The first entry into either mode skips
// the interstitial; later entries go through one.
#pragma once

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/core/ScreenBase.h"

class ScreenMenu : public ScreenBase {
public:
    engine::Ref<engine::Button> btnNormalMode;
    engine::Ref<engine::Button> btnMasterMode;         // shown while the master mode is open
    engine::Ref<engine::Button> btnMasterModeClocked;  // shown while it is locked
    engine::Ref<engine::Transform> btnMasterTrans;     // the open button's transform, which pulses

    void OnInit() override;
    void OnShow() override;

private:
    void Init();
    void Refesh();
    void OnButtonNormalModeClicked();
    void OnButtonMasterModeClicked();
    void OnButtonMasterModeClockClicked();
    void OnNormalHandle();
    void OnMasterHandle();
    void OnFirstTimeEnterMasterMode();
};
