// The pistols' safety lever (DELock, M9Lock): a press flips it between safe and fire, turning it
// to (0, 0, rotateAngle) or back to (0, 0, 0); the gun fires only with it set.
#pragma once

#include "game/guns/GunElementBase.h"

class SafetyLever : public GunElementBase {
public:
    bool isLocked = false;     // the lever is in its firing position
    float rotateAngle = 45.0f;  // degrees
    float rotateSpeed = 0.2f;   // seconds

    void OnInit(GunBase* gunBase) override;
    void OnPress() override;
    [[nodiscard]] bool CheckElement() override { return isLocked; }
    void OnLock() override { OnPress(); }

protected:
    // `doubleClick`: the switch sound a second time (the DE's heavier lever).
    explicit SafetyLever(bool doubleClick) : doubleClick_(doubleClick) {}

private:
    bool doubleClick_;
};
