// The rotating selector's turn.
#include "game/guns/parts/UmpLock.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"

// Keeps the selector's rest angle and turns it to absolute angles counted from there, so the rest
// must be read first.
void UmpLock::ReadRest(const engine::Transform& selector) {
    float z = selector.LocalRotation().EulerAngles().z;
    // Angles over 180 become negative: 350 is kept as -10.
    if (z > 180.0f) {
        z -= 360.0f;
    }
    defaultRotateZ = z;
}

void UmpLock::MoveSelector(engine::Transform& selector, int steps) {
    runtime().tweens().RotateLocalEuler(selector, {0, 0, defaultRotateZ - static_cast<float>(steps) * offsetZ}, speed);
}
