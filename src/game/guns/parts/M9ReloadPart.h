// The M9's slide: a shot runs it back and home, throwing out the casing; every release decides the
// chamber at once by whether bullets are there; taking the magazine out clears it.
#pragma once

#include "game/guns/parts/ReloadPartBase.h"

class M9ReloadPart : public ReloadPartBase {
public:
    static constexpr float kArcHeight = 2.0f;

    M9ReloadPart() : ReloadPartBase(kArcHeight) {}

    void OnTrigger() override { CycleSlide(); }
    void OnMagazineOut() override { isLoadBullet = false; }

protected:
    void OnLetGo() override { isLoadBullet = BulletCount() > 0; }
};
