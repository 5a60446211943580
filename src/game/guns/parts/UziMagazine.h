// The rifles' and submachine guns' box magazine: the tutorial hears of every press, and the
// controller hears the magazine go in.
#pragma once

#include "game/guns/parts/BoxMagazine.h"

class UziMagazine : public BoxMagazine {
public:
    UziMagazine() : BoxMagazine(true, true) {}
};
