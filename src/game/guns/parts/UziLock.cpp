// The sliding selector's travel.
#include "game/guns/parts/UziLock.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"

// Slides the selector to an absolute x: from a rest of 0, two steps give -0.15.
void UziLock::MoveSelector(engine::Transform& selector, int steps) {
    runtime().tweens().MoveLocalX(selector, defaultPosX - static_cast<float>(steps) * offsetX, speed);
}
