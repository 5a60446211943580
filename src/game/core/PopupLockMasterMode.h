// Explains the locked master mode: its text tells the player that the first shot in the
// simulator opens it. Close and OK both just close it.
#pragma once

#include "engine/Button.h"
#include "engine/Ref.h"
#include "game/core/PopupBase.h"

class PopupLockMasterMode : public PopupBase {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnOk;

    void OnInit() override;
};
