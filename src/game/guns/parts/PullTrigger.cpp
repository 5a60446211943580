// The trigger's pull and return.
#include "game/guns/parts/PullTrigger.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {
// Eases the trigger's local rotation toward the pull on each drag and tweens it to identity on
// release, so the rest pose is zero rotation.
constexpr float kReturnSeconds = 0.2f;
}

void PullTrigger::OnStart() { targetRotate = engine::Quaternion::Euler(0, 0, rotateAngle); }

void PullTrigger::OnDrag(engine::Vector2 dragDif) {
    (void)dragDif;
    engine::Transform& self = transform();
    // Capped so a long frame cannot overshoot; 0.02 s at speed 10 covers a fifth of the remaining
    // turn.
    const float t = std::min(1.0f, runtime().time().deltaTime * rotateEndSpeed);
    self.SetLocalRotation(engine::Quaternion::Slerp(self.LocalRotation(), targetRotate, t));
    AfterDrag();
}

void PullTrigger::OnRelease() {
    runtime().tweens().RotateLocal(transform(), engine::Quaternion::Identity(), kReturnSeconds);
}
