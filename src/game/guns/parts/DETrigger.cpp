// The DE's trigger with its hammer.
#include "game/guns/parts/DETrigger.h"

#include "game/guns/GunBase.h"

// The shot is tried before the hammer moves, and the hammer turns whether or not a gun is
// attached; a release returns both parts.
void DETrigger::OnPress() {
    if (GunBase* gun = gunController.Get()) {
        gun->OnShoot();
    }
    if (DEBackTrigger* hammer = backTrigger.Get()) {
        hammer->OnPress();
    }
}

void DETrigger::OnRelease() {
    PullTrigger::OnRelease();
    if (DEBackTrigger* hammer = backTrigger.Get()) {
        hammer->OnRelease();
    }
}
