// The game's read-only content, loaded once at start-up from content/catalogue/guns.json (every
// gun model) and content/catalogue/range.json (the range guns and their levels). Everything is
// checked while loading: a bad file stops start-up with one message naming the file, the JSON
// path and the problem. The catalogue owns the two loaded assets; DataManager lists them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameAsset.h"
#include "game/core/GunAsset.h"
#include "game/core/ShootingRangeAsset.h"

namespace engine {
class ClipLibrary;
}

class Catalogue {
public:
    struct LoadResult {
        std::unique_ptr<Catalogue> catalogue;
        // "<file>: <JSON path>: <problem>" for the first fault found; empty on success.
        std::string error;
        [[nodiscard]] bool Ok() const { return catalogue != nullptr; }
    };

    static constexpr const char* kGunsFile = "catalogue/guns.json";
    static constexpr const char* kRangeFile = "catalogue/range.json";

    // Reads both files under contentFolder; sounds are named by their clip names in clips.
    [[nodiscard]] static LoadResult Load(const std::filesystem::path& contentFolder, const engine::ClipLibrary& clips);

    [[nodiscard]] GunAsset& Guns() { return guns; }
    [[nodiscard]] ShootingRangeAsset& ShootingRange() { return range; }
    // The catalogues in the order DataManager lists them: guns, then the range.
    [[nodiscard]] std::vector<GameAsset*> AssetsList() { return {&guns, &range}; }

private:
    GunAsset guns;
    ShootingRangeAsset range;
};
