// The AWM's controller: bolt action, one shot a press whatever the fire mode; a refusal says so
// in the log; the buzz and the torch come first in a shot.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class AWMController : public AutomaticController {
public:
    static constexpr ShotStep kOrder[] = {ShotStep::Vibrate, ShotStep::Flash, ShotStep::Particles, ShotStep::Sound,
                                          ShotStep::Bullet,  ShotStep::Kick,  ShotStep::Parts,     ShotStep::Screen};

    AWMController()
        : AutomaticController({.logsOnShoot = true, .sustains = false, .refusalLog = "K co dan hoac khum be oi"}, MagazineNotices::None,
                              kOrder) {}
};
