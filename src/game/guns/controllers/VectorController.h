// The Vector's controller: the torch and the buzz come after the recoil kick; every magazine change reaches the handle.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class VectorController : public AutomaticController {
public:
    VectorController() : AutomaticController({}, MagazineNotices::InAndOut, kLateFlashOrder) {}
};
