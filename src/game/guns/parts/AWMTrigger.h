// The sniper rifles' trigger: a press reports the shot, tries it, and swings the trigger to its
// angle and back; drags and releases do nothing.
#pragma once

#include "engine/Math.h"
#include "game/guns/GunElementBase.h"

class AWMTrigger : public GunElementBase {
public:
    float rotateAngle = 30.0f;     // degrees of the swing
    float rotateEndSpeed = 10.0f;  // not used
    engine::Vector3 targetRotate;  // (0, 0, rotateAngle), set when the part starts
    float rotateSpeed = 0.0f;      // seconds of each half swing

    void OnStart() override { targetRotate = {0, 0, rotateAngle}; }
    void OnPress() override;
    void OnDrag(engine::Vector2 dragDif) override { (void)dragDif; }
};
