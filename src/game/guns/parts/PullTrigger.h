// What the pulled triggers share (the rifles', the SMGs', the M9's and the DE's): a press tries a
// shot, holding eases the trigger toward its pulled angle (every drag delivery, still or not),
// and letting go returns it in 0.2 s. None of them plays the base press sound.
#pragma once

#include "engine/Math.h"
#include "game/guns/GunElementBase.h"

class PullTrigger : public GunElementBase {
public:
    float rotateAngle = 30.0f;        // degrees of the full pull
    float rotateEndSpeed = 10.0f;     // how fast it eases toward the pull
    engine::Quaternion targetRotate;  // rotateAngle about z, set when the part starts

    void OnStart() override;
    void OnDrag(engine::Vector2 dragDif) override;
    void OnRelease() override;

protected:
    PullTrigger() = default;
    // After each drag delivery's easing.
    virtual void AfterDrag() {}
};
