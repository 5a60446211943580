// The revolver's hammer.
#include "game/guns/parts/AnacondaBackTrigger.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/framework/AudioManager.h"
#include "game/guns/GunBase.h"

namespace {

// Brings angles above 180 into the negative range, so that adding to them does not run past a full
// turn: a rest of 350 becomes -10, and 30 more gives 20 instead of 380.
engine::Vector3 Signed(engine::Vector3 degrees) {
    for (float* angle : {&degrees.x, &degrees.y, &degrees.z}) {
        if (*angle > 180.0f) {
            *angle -= 360.0f;
        }
    }
    return degrees;
}

engine::TweenOptions Linear() { return {.ease = engine::Ease::Linear}; }

}  // namespace

// The rest pose is read from the transform as it stands, so the hammer must be down when this
// runs.
void AnacondaBackTrigger::OnInit(GunBase* gunBase) {
    GunElementBase::OnInit(gunBase);
    defaultRotate = Signed(transform().LocalRotation().EulerAngles());
    endRotate = defaultRotate + engine::Vector3{0, 0, rotateAngle};
}

void AnacondaBackTrigger::OnPress() {
    GunElementBase::OnPress();
    // Flipped before the turn starts, so CheckElement answers with the new state at once and does
    // not wait for the animation.
    isLock = !isLock;
    runtime().tweens().RotateLocalEuler(transform(), isLock ? endRotate : defaultRotate, rotateSpeed,
                                        engine::RotateMode::Shortest, Linear());
    OnTrackingPullLock();
    // The click belongs to cocking only; letting the hammer down is silent.
    if (isLock) {
        if (GunBase* gun = gunController.Get()) {
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->PlaySound(gun->gunData.gunSound.switchClip);
            }
        }
    }
}

// Only a picture of the fall and re-cock, 0.075 s each way at the default speed. isLock stays as
// it was, so the next shot need not wait for it.
void AnacondaBackTrigger::OnTrigger() {
    const float half = 0.5f * rotateSpeed;
    runtime().tweens().RotateLocalEuler(transform(), defaultRotate, half, engine::RotateMode::Shortest,
                                        {.ease = engine::Ease::Linear, .onComplete = [this, half] {
                                             runtime().tweens().RotateLocalEuler(transform(), endRotate, half,
                                                                                 engine::RotateMode::Shortest, Linear());
                                         }});
}

void AnacondaBackTrigger::Release() {
    isLock = false;
    // Clears turns already running, so that a re-cock left from the last shot does not work
    // against the hammer coming down.
    runtime().tweens().Kill(&transform());
    runtime().tweens().RotateLocalEuler(transform(), defaultRotate, rotateSpeed, engine::RotateMode::Shortest,
                                        Linear());
}
