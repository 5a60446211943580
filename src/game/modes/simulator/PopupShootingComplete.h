// Shown when the gun has fired its last bullet, with the medium-rectangle ad: OK puts the empty
// gun back on screen and touch routing on again.
#pragma once

#include "engine/Button.h"
#include "engine/Ref.h"
#include "game/core/PopupBase.h"
#include "game/guns/GunBase.h"

class PopupShootingComplete : public PopupBase {
public:
    engine::Ref<engine::Button> btnOk;

    void OnInit() override;
    void OnHide() override;
    // Keeps the gun that ran empty and shows the rectangle ad.
    void SetGun(::GunBase* gun);

private:
    engine::Ref<::GunBase> GunBase;  // the gun that ran empty
};
