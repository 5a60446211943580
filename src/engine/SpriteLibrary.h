// The game's pictures by name: every sprite file of a folder (and of its subfolders), loaded and
// checked at start-up. A sprite is named after its path in the folder without ".json", with '/'
// between folders ("badge", "guns/ak47"). Sprites stay where they are for the library's life, so
// renderers and images may keep pointers to them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/VectorSprite.h"

namespace engine {

class SpriteLibrary {
public:
    struct LoadResult {
        int loaded = 0;     // sprites read by this call
        std::string error;  // the first problem, naming the file and the place in it; empty when fine

        [[nodiscard]] bool Ok() const { return error.empty(); }
    };

    // Reads every .json file under `folder`. Stops at the first bad file; sprites read before it
    // stay. A name already in the library is an error, so two folders cannot quietly shadow
    // each other.
    LoadResult Load(const std::filesystem::path& folder);
    // Adds a sprite made in code; false (and nothing changes) when the name is taken.
    bool Add(std::string name, VectorSprite sprite);

    // The sprite, or null when there is none of that name.
    [[nodiscard]] const VectorSprite* Find(std::string_view name) const;
    [[nodiscard]] std::size_t Count() const { return sprites_.size(); }

private:
    std::map<std::string, VectorSprite, std::less<>> sprites_;
};

}  // namespace engine
