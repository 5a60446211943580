// Level ids wrap around the template list.
#include "game/core/LevelAsset.h"

#include <cstddef>

const engine::Prefab* LevelAsset::GetLevel(int levelIndex) const {
    if (levelsList.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(levelsList.size());
    // A true modulo, so that ids below 1 still land in the list.
    const int slot = (((levelIndex - 1) % count) + count) % count;
    return levelsList[static_cast<std::size_t>(slot)];
}
