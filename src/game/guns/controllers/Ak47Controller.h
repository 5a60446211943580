// The AK47's controller: taking the magazine out empties the gun and clears the chamber, and so does putting it in.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class Ak47Controller : public AutomaticController {
public:
    Ak47Controller() : AutomaticController({}, MagazineNotices::OutOnlyAsOut, kStandardOrder) {}
};
