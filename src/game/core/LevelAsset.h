// The level templates of the linear level framework, in order; level ids from 1 upward wrap
// around the list. Read-only; not one of DataManager's catalogues.
#pragma once

#include <vector>

namespace engine {
class Prefab;
}

class LevelAsset {
public:
    std::vector<const engine::Prefab*> levelsList;  // templates whose root carries a Level; not owned

    // The template of level id levelIndex (1 is the first); none when the list is empty.
    [[nodiscard]] const engine::Prefab* GetLevel(int levelIndex) const;
};
