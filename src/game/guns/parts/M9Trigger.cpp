// The M9's trigger press.
#include "game/guns/parts/M9Trigger.h"

#include "game/guns/GunBase.h"

// The press is reported even when no gun is attached.
void M9Trigger::OnPress() {
    OnTrackingShoot();
    if (GunBase* gun = gunController.Get()) {
        gun->OnShoot();
    }
}
