// The DE's hammer.
#include "game/guns/parts/DEBackTrigger.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"

// Keeps the hammer's rest angle as signed degrees, read once at creation, and tweens between it
// and zero. Angles above 180 lose a full turn, so 330 is stored as -30.
void DEBackTrigger::OnCreate() {
    defaultRotate = transform().LocalRotation().EulerAngles();
    for (float* angle : {&defaultRotate.x, &defaultRotate.y, &defaultRotate.z}) {
        if (*angle > 180.0f) {
            *angle -= 360.0f;
        }
    }
}

void DEBackTrigger::OnPress() {
    runtime().tweens().RotateLocalEuler(transform(), {0, 0, 0}, duration);
    OnTrackingShoot();
}

void DEBackTrigger::OnRelease() { runtime().tweens().RotateLocalEuler(transform(), defaultRotate, duration); }
