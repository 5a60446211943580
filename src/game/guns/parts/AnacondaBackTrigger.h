// The revolver's hammer: a press (or the lock button) cocks it or lets it down; the revolver fires
// only cocked. After a shot it falls and re-cocks, so the revolver stays ready; opening the
// cylinder lets it down.
#pragma once

#include "engine/Math.h"
#include "game/guns/GunElementBase.h"

class AnacondaBackTrigger : public GunElementBase {
public:
    bool isLock = false;         // cocked
    float rotateAngle = 30.0f;   // degrees the hammer turns to cock
    float rotateSpeed = 0.15f;   // seconds of a turn
    engine::Vector3 defaultRotate;  // the rest angles, read at init
    engine::Vector3 endRotate;      // cocked: the rest with rotateAngle added about z

    void OnInit(GunBase* gunBase) override;
    void OnPress() override;
    void OnTrigger() override;
    [[nodiscard]] bool CheckElement() override { return isLock; }
    void OnLock() override { OnPress(); }
    // Lets the hammer down (the cylinder opened).
    void Release();
};
