// The controller on the root of a handled gun. This is a first cut that holds only the model's
// catalogue record, which the gun parts read; the readiness vote, the bullets, recoil and zoom
// join it together with the gun controllers.
#pragma once

#include "game/core/GunData.h"
#include "game/framework/PoolElement.h"

class GunBase : public PoolElement {
public:
    GunData gunData;  // the catalogue record of the model being handled
};
