// The DE's slide: a shot runs it back and home, throwing out the casing; a racked slide is
// chambered only if bullets are there when it springs home; taking the magazine out clears it.
#pragma once

#include "game/guns/parts/ReloadPartBase.h"

class DEReloadPart : public ReloadPartBase {
public:
    static constexpr float kArcHeight = 2.0f;

    DEReloadPart() : ReloadPartBase(kArcHeight) {}

    void OnTrigger() override { CycleSlide(); }
    void OnMagazineOut() override { isLoadBullet = false; }

protected:
    void OnSprungHome(bool dragged) override;
};
