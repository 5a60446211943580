// Template lookup in the pool catalogue.
#include "game/framework/PoolAsset.h"

#include "engine/Log.h"

const engine::Prefab* PoolAsset::GetPoolElement(PoolType poolType) const {
    for (const PoolData& row : poolDataList) {
        if (row.poolType == poolType) {
            return row.prefab;
        }
    }
    // Reached only when no row matches; a matching row with a null prefab returns that null
    // without this line.
    engine::Log::Error("Missing Prefab of " + PoolTypeName(poolType) + "!!!");
    return nullptr;
}
