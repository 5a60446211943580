// The rifles' and submachine guns' trigger: a press fires (or clicks empty) and reports the shot
// to the tutorial; holding keeps firing as the fire mode and rate allow.
#pragma once

#include "game/guns/parts/PullTrigger.h"

class UziTrigger : public PullTrigger {
public:
    void OnPress() override;

protected:
    void AfterDrag() override;
};
