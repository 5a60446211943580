// One level of the linear level framework: a pooled scene object that the level controller
// spawns. Its set-up and clean-up are empty until levels get content of their own.
#pragma once

#include "game/framework/PoolElement.h"

class Level : public PoolElement {
public:
    virtual void OnInit();
    virtual void Clear();
};
