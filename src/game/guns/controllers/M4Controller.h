// The M4A1's controller: the magazine's notices never reach the charging handle, so a chambered round survives a magazine change.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class M4Controller : public AutomaticController {
public:
    M4Controller() : AutomaticController({}, MagazineNotices::None, kStandardOrder) {}
};
