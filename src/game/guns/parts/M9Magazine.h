// The M9's magazine: the tutorial hears only of presses that move it; going in is not passed on.
#pragma once

#include "game/guns/parts/BoxMagazine.h"

class M9Magazine : public BoxMagazine {
public:
    M9Magazine() : BoxMagazine(false, false) {}
};
