// The rotating fire selector: each step turns the selector lever offsetZ degrees clockwise.
#pragma once

#include "game/guns/parts/FireSelector.h"

class UmpLock : public FireSelector {
public:
    float defaultRotateZ = 0.0f;  // the selector's local z angle at init, degrees
    float offsetZ = 25.0f;        // degrees a step

protected:
    void ReadRest(const engine::Transform& selector) override;
    void MoveSelector(engine::Transform& selector, int steps) override;
};
