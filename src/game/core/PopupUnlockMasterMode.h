// Announces the master mode that the player's first shot just opened; the gun list shows it
// once. "Got it" leads to the shooting range: the first time through its tutorial.
#pragma once

#include "engine/Button.h"
#include "engine/Ref.h"
#include "game/core/PopupBase.h"

class PopupUnlockMasterMode : public PopupBase {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnGetit;

    void OnInit() override;

private:
    void OnGetit();
};
