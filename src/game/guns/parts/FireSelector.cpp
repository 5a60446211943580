// The fire selector's steps.
#include "game/guns/parts/FireSelector.h"

#include "game/framework/AudioManager.h"
#include "game/guns/GunBase.h"

// Walks a four-step cycle held in fireType and isFlipped together, because Single is passed in
// both directions. A press steps the mode first, then hands the new mode to the gun and the step
// count to the derived selector's movement.
void FireSelector::OnInit(GunBase* gunBase) {
    GunElementBase::OnInit(gunBase);
    fireType = FireType::None;
    isFlipped = false;
    if (const engine::Transform* selector = tfSelector.Get()) {
        ReadRest(*selector);
    }
}

void FireSelector::OnPress() {
    GunElementBase::OnPress();
    OnTrackingPullLock();
    GunBase* gun = gunController.Get();
    if (gun != nullptr) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(gun->gunData.gunSound.switchClip);
        }
    }
    const int steps = Step();
    if (gun != nullptr) {
        gun->SetFireType(fireType);
    }
    if (engine::Transform* selector = tfSelector.Get()) {
        MoveSelector(*selector, steps);
    }
}

int FireSelector::Step() {
    switch (fireType) {
        case FireType::None:
            fireType = FireType::Single;
            // Cleared on leaving None, so a reset that sets just fireType still starts the next
            // cycle forward.
            isFlipped = false;
            return 1;
        case FireType::Single:
            // The places run 0, 1, 2, 1, 0; here isFlipped tells the way out from the way back.
            if (isFlipped) {
                fireType = FireType::None;
                return 0;
            }
            fireType = FireType::Auto;
            return 2;
        case FireType::Auto:
            fireType = FireType::Single;
            isFlipped = true;
            return 1;
    }
    return 0;
}
