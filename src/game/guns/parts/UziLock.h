// The sliding fire selector: each step slides the selector offsetX toward the muzzle.
#pragma once

#include "game/guns/parts/FireSelector.h"

class UziLock : public FireSelector {
public:
    float defaultPosX = 0.0f;  // the selector's local X at init
    float offsetX = 0.075f;    // travel a step

protected:
    void ReadRest(const engine::Transform& selector) override { defaultPosX = selector.LocalPosition().x; }
    void MoveSelector(engine::Transform& selector, int steps) override;
};
