// The sniper rifles' bolt: after every shot it throws out the casing and must be worked again
// before the next; it hears nothing of the magazine.
#pragma once

#include "game/guns/parts/ReloadPartBase.h"

class AWMReloadPart : public ReloadPartBase {
public:
    void OnTrigger() override;
};
