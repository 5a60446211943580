// The M99's controller: bolt action, one shot a press whatever the fire mode; a refusal says so in
// the log; its shot runs in the rifles' order.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class BarrettM99Controller : public AutomaticController {
public:
    BarrettM99Controller()
        : AutomaticController({.logsOnShoot = true, .sustains = false, .refusalLog = "K co dan hoac khum be oi"}, MagazineNotices::None,
                              kStandardOrder) {}
};
