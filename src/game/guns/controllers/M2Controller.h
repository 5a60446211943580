// The M2's controller: the rifles' shot and sustained fire, fed by its belt; its fire mode is the
// scene's, as no selector part bears its name.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class M2Controller : public AutomaticController {
public:
    M2Controller() : AutomaticController({}, MagazineNotices::None, kStandardOrder) {}
};
