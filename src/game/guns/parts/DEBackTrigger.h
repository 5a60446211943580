// The DE's hammer: pressed (on its own or through the trigger) it turns down to (0, 0, 0) and the
// tutorial hears of a shot; let go it turns back to its rest angle. It never blocks a shot.
#pragma once

#include "engine/Math.h"
#include "game/guns/GunElementBase.h"

class DEBackTrigger : public GunElementBase {
public:
    engine::Vector3 defaultRotate;  // the rest angle as drawn, degrees, read when created
    float duration = 0.1f;          // seconds of each turn

    void OnCreate() override;
    void OnPress() override;
    void OnRelease() override;
};
