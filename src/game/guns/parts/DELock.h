// The DE's safety lever, which clicks twice.
#pragma once

#include "game/guns/parts/SafetyLever.h"

class DELock : public SafetyLever {
public:
    DELock() : SafetyLever(true) {}
};
