// The M2's feed cover: a press (or the slide button) swings it closed or open on its hinge. The
// gun fires only with it closed, and the belt loads only with it open. It starts open.
#pragma once

#include "engine/Math.h"
#include "game/guns/GunElementBase.h"

class M2ReloadPart : public GunElementBase {
public:
    bool isLock = false;           // the cover is closed
    float targetAngle = 60.0f;     // degrees about z of the open cover
    engine::Vector3 targetRotate;  // (0, 0, targetAngle), set at init
    float rotateSpeed = 0.3f;      // seconds of a swing
    bool isAnim = false;           // a swing runs

    void OnInit(GunBase* gunBase) override;
    void OnPress() override;
    void OnReloadPart() override { OnPress(); }
    [[nodiscard]] bool CheckElement() override { return isLock; }
    [[nodiscard]] bool IsLock() const { return isLock; }
};
