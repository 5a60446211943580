// The DE's trigger: a press tries a shot and presses the hammer with it; letting go lets the hammer
// back as well.
#pragma once

#include "engine/Ref.h"
#include "game/guns/parts/DEBackTrigger.h"
#include "game/guns/parts/PullTrigger.h"

class DETrigger : public PullTrigger {
public:
    engine::Ref<DEBackTrigger> backTrigger;  // the hammer; may be absent

    void OnPress() override;
    void OnRelease() override;
};
