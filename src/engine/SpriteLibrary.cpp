// Loading a folder of sprite files.
#include "engine/SpriteLibrary.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

// Collects and sorts the paths first, then loads them one by one into the map. A failure returns
// at once, and `loaded` still counts the sprites already added by this call.
SpriteLibrary::LoadResult SpriteLibrary::Load(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    LoadResult result;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        result.error = folder.string() + ": no such folder of sprites";
        return result;
    }
    // Sorted, so that which bad file is reported first does not depend on the file system.
    std::vector<fs::path> files;
    // The error code overloads make a failed step end the loop instead of throwing; the check
    // after it turns the code into a message.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    if (error) {
        result.error = folder.string() + ": the folder cannot be read (" + error.message() + ")";
        return result;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SpriteLoadResult loaded = VectorSprite::LoadFile(file);
        if (!loaded.Ok()) {
            result.error = std::move(loaded.error);
            return result;
        }
        // With folder "art", "art/guns/ak47.json" becomes "guns/ak47". Only the last extension
        // goes, and generic_string gives '/' on every platform.
        std::string name = fs::relative(file, folder, error).replace_extension().generic_string();
        if (error || name.empty()) {
            name = file.stem().string();
        }
        if (sprites_.count(name) != 0) {
            result.error = file.string() + ": a sprite named \"" + name + "\" is already loaded";
            return result;
        }
        // Must come before the emplace, which moves `name` away.
        loaded.sprite->SetName(name);
        sprites_.emplace(std::move(name), std::move(*loaded.sprite));
        ++result.loaded;
    }
    return result;
}

bool SpriteLibrary::Add(std::string name, VectorSprite sprite) {
    // Checked first because emplace would keep the old sprite without a word.
    if (sprites_.count(name) != 0) {
        return false;
    }
    sprite.SetName(name);
    sprites_.emplace(std::move(name), std::move(sprite));
    return true;
}

// The map's transparent std::less<> lets a string_view be looked up without building a string.
// Later insertions do not move map nodes, so the pointer stays good.
const VectorSprite* SpriteLibrary::Find(std::string_view name) const {
    const auto found = sprites_.find(name);
    return found == sprites_.end() ? nullptr : &found->second;
}

}  // namespace engine
