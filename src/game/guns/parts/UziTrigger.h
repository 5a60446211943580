// The trigger of the rifles and submachine guns: a press fires (or clicks empty), holding eases it
// toward its pulled angle and keeps firing as the fire mode and rate allow, letting go returns it.
#pragma once

#include "engine/Math.h"
#include "game/guns/GunElementBase.h"

class UziTrigger : public GunElementBase {
public:
    float rotateAngle = 30.0f;     // degrees of the full pull
    float rotateEndSpeed = 10.0f;  // how fast it eases toward the pull
    engine::Quaternion targetRotate;  // rotateAngle about z, set when the part starts

    void OnStart() override;
    void OnPress() override;
    void OnDrag(engine::Vector2 dragDif) override;
    void OnRelease() override;
};
