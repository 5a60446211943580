// The safety lever's turn.
#include "game/guns/parts/SafetyLever.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/framework/AudioManager.h"
#include "game/guns/GunBase.h"

// Each press flips one flag and turns the lever to the angle that matches it.
void SafetyLever::OnInit(GunBase* gunBase) {
    GunElementBase::OnInit(gunBase);
    isLocked = false;
}

void SafetyLever::OnPress() {
    GunElementBase::OnPress();
    isLocked = !isLocked;
    if (doubleClick_) {
        if (GunBase* gun = gunController.Get()) {
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->PlaySound(gun->gunData.gunSound.switchClip);
            }
        }
    }
    // The angle follows the flag after the flip: with the preset values the first press turns to
    // 45 degrees, the next back to 0.
    runtime().tweens().RotateLocalEuler(transform(), {0, 0, isLocked ? rotateAngle : 0.0f}, rotateSpeed);
    OnTrackingPullLock();
}
