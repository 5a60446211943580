// The DE's magazine: the tutorial hears only of presses that move it; going in is not passed on.
#pragma once

#include "game/guns/parts/BoxMagazine.h"

class DEMagazine : public BoxMagazine {
public:
    DEMagazine() : BoxMagazine(false, false) {}
};
