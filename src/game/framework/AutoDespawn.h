// A pooled effect that gives itself back a fixed real-time span after every activation, so
// short-lived flashes and casings need no owner to clean them up.
#pragma once

#include "game/framework/PoolElement.h"

class AutoDespawn : public PoolElement {
public:
    void OnEnable() override;

    float timeLife = 0.2f;  // seconds of real time between activation and despawn
};
