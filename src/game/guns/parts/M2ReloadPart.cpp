// The feed cover's swing.
#include "game/guns/parts/M2ReloadPart.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"

// Toggles the cover between two angles. isLock changes as the swing starts, so the gun's check and
// the belt see the new state before the motion ends. Presses during a swing are dropped before the
// tutorial hears of them.
void M2ReloadPart::OnInit(GunBase* gunBase) {
    GunElementBase::OnInit(gunBase);
    isLock = false;
    targetRotate = {0, 0, targetAngle};
}

void M2ReloadPart::OnPress() {
    if (isAnim) {
        engine::Log::Debug("doing anim ");
        return;
    }
    GunElementBase::OnPress();
    isAnim = true;
    isLock = !isLock;
    runtime().tweens().RotateLocalEuler(transform(), isLock ? engine::Vector3{0, 0, 0} : targetRotate, rotateSpeed,
                                        engine::RotateMode::Shortest, {.onComplete = [this] { isAnim = false; }});
    OnTrackingReloadPart();
}
