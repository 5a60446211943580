// The normal mode's gameplay root: spawns the chosen gun under its own object, hands it to the
// simulator screen, and takes it away again.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/GunData.h"
#include "game/guns/GunBase.h"

class SimulatorMode : public engine::Component {
public:
    // Puts a fresh gun of that model on screen, the previous one gone.
    void SpawnGun(const GunData& gunData);
    // Shows the mode with touch routing on and the screen around the gun.
    void OnShow();
    // Destroys the gun; nothing else changes.
    void OnHide();
    // Nothing calls it; it hides the mode.
    void OnInit() { OnHide(); }

    [[nodiscard]] GunBase* Gun() const { return gunBase.Get(); }

private:
    engine::Ref<GunBase> gunBase;  // the gun on screen, or none
};
