// The DE's slide coming home.
#include "game/guns/parts/DEReloadPart.h"

void DEReloadPart::OnSprungHome(bool dragged) {
    if (dragged) {
        isLoadBullet = BulletCount() > 0;
    }
    ReloadPartBase::OnSprungHome(dragged);
}
