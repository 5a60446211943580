// The read-only catalogue of pooled cartridge templates, authored with the scene.
#pragma once

#include <vector>

#include "game/framework/PoolData.h"

class PoolAsset {
public:
    // The template of the first row of that type, or null (with an error line) when none has it.
    [[nodiscard]] const engine::Prefab* GetPoolElement(PoolType poolType) const;

    std::vector<PoolData> poolDataList;
};
