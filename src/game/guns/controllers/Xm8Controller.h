// The XM8's controller: the torch and the buzz come after the recoil kick, and the handle never hears of the magazine.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class Xm8Controller : public AutomaticController {
public:
    Xm8Controller() : AutomaticController({}, MagazineNotices::None, kLateFlashOrder) {}
};
