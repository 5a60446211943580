// One row of the pool catalogue: a cartridge template and the name it is looked up by.
#pragma once

#include "game/framework/PoolType.h"

namespace engine {
class Prefab;
}

struct PoolData {
    PoolType poolType = PoolType::bulletM9;
    const engine::Prefab* prefab = nullptr;  // the template; not owned
};
