// The M9's slide-mounted safety lever.
#pragma once

#include "game/guns/parts/SafetyLever.h"

class M9Lock : public SafetyLever {
public:
    M9Lock() : SafetyLever(false) {}
};
