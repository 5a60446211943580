// The UZI's controller: quiet in the log; every magazine change reaches the cocking knob.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class UziController : public AutomaticController {
public:
    UziController() : AutomaticController({.logsOnShoot = false, .sustains = true, .refusalLog = {}}, MagazineNotices::InAndOut, kStandardOrder) {}
};
