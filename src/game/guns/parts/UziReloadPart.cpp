// The charging handle after a shot.
#include "game/guns/parts/UziReloadPart.h"

void UziReloadPart::OnTrigger() {
    if (BulletCount() > 0) {
        if (!currentBullet) {
            SpawnBullet();
        }
        RemoveBullet();
    }
    isLoadBullet = BulletCount() > 0;
}
