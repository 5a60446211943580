// The DE's controller: the rifles' recoil, building to -3 degrees under fast presses; taking the
// magazine out reaches the slide.
#pragma once

#include "game/guns/controllers/HandgunController.h"

class DEController : public HandgunController {
public:
    static constexpr ShotStep kOrder[] = {ShotStep::Vibrate, ShotStep::Particles, ShotStep::Flash, ShotStep::Sound,
                                          ShotStep::Bullet,  ShotStep::Kick,      ShotStep::Screen, ShotStep::Parts};

    DEController() : HandgunController(MagazineNotices::OutOnly, kOrder) {}
};
