// The automatic trigger.
#include "game/guns/parts/UziTrigger.h"

#include "game/guns/GunBase.h"

// Passes presses and drags on to the gun; a press is reported to tracking even without one.
void UziTrigger::OnPress() {
    if (GunBase* gun = gunController.Get()) {
        gun->OnShoot();
    }
    OnTrackingShoot();
}

void UziTrigger::AfterDrag() {
    if (GunBase* gun = gunController.Get()) {
        gun->RapidFire();
    }
}
