// The M9's controller: every shot kicks to the same angle, the scene's hitchStregth, however fast
// the presses come; taking the magazine out reaches the slide.
#pragma once

#include "game/guns/controllers/HandgunController.h"

class M9Controller : public HandgunController {
public:
    static constexpr ShotStep kOrder[] = {ShotStep::Particles, ShotStep::Bullet, ShotStep::Vibrate, ShotStep::Flash,
                                          ShotStep::Kick,      ShotStep::Sound,  ShotStep::Parts,   ShotStep::Screen};

    M9Controller() : HandgunController(MagazineNotices::OutOnly, kOrder, {}, true) { hitchStregth = -1.5f; }
};
