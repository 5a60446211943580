// The M9's trigger (the revolver carries one too): the tutorial hears of the press first, then
// the gun tries one shot; holding only pulls the trigger.
#pragma once

#include "game/guns/parts/PullTrigger.h"

class M9Trigger : public PullTrigger {
public:
    void OnPress() override;
};
