// The bolt after a shot.
#include "game/guns/parts/AWMReloadPart.h"

void AWMReloadPart::OnTrigger() {
    if (!currentBullet) {
        SpawnBullet();
    }
    RemoveBullet();
    isLoadBullet = false;
}
