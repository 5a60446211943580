// The SCARL's controller: like the M4A1's, its charging handle never hears of the magazine.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class ScarlController : public AutomaticController {
public:
    ScarlController() : AutomaticController({}, MagazineNotices::None, kStandardOrder) {}
};
