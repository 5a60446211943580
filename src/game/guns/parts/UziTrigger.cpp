// The trigger's pull, sustained fire and return.
#include "game/guns/parts/UziTrigger.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/guns/GunBase.h"

namespace {
constexpr float kReturnSeconds = 0.2f;
}

void UziTrigger::OnStart() { targetRotate = engine::Quaternion::Euler(0, 0, rotateAngle); }

void UziTrigger::OnPress() {
    if (GunBase* gun = gunController.Get()) {
        gun->OnShoot();
    }
    OnTrackingShoot();
}

void UziTrigger::OnDrag(engine::Vector2 dragDif) {
    (void)dragDif;
    engine::Transform& self = transform();
    const float t = std::min(1.0f, runtime().time().deltaTime * rotateEndSpeed);
    self.SetLocalRotation(engine::Quaternion::Slerp(self.LocalRotation(), targetRotate, t));
    if (GunBase* gun = gunController.Get()) {
        gun->RapidFire();
    }
}

void UziTrigger::OnRelease() {
    runtime().tweens().RotateLocal(transform(), engine::Quaternion::Identity(), kReturnSeconds);
}
