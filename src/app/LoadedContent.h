// Everything the game reads from its content folder at start-up, loaded and checked in one go:
// the settings, sprites, sound recipes, catalogue, gun templates and notification texts, and
// the game's assets made from them. The game and the gallery load it the same way.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "app/Settings.h"
#include "engine/ClipLibrary.h"
#include "engine/SpriteLibrary.h"
#include "game/core/Catalogue.h"
#include "game/guns/GunLibrary.h"
#include "game/modes/range/RangeGunLibrary.h"
#include "game/scenes/GameContent.h"
#include "game/services/NotificationConfig.h"

namespace app {

struct LoadedContent {
    Settings settings;
    engine::SpriteLibrary sprites;
    engine::ClipLibrary clips;
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<GunLibrary> guns;
    std::unique_ptr<RangeGunLibrary> rangeGuns;  // made from the guns, once they are read
    std::unique_ptr<NotificationConfig> notificationConfig;
    std::unique_ptr<GameContent> game;

    // The whole folder; on a bad file nothing and the one sentence that names it.
    // Without `synthesizeSounds` the clips are named but stay silent (for tests). With
    // `gunsLater` the gun folder is read on a thread of its own, off the start-up path: the
    // guns are there once FinishGuns has returned true.
    [[nodiscard]] static std::unique_ptr<LoadedContent> Load(const std::filesystem::path& folder, std::string& error,
                                                             bool synthesizeSounds = true, bool gunsLater = false);

    // Waits for the gun folder if it is still being read, builds the range's first-person guns from
    // it and links the catalogue to both; false, with the sentence naming the bad file, when one
    // could not be read. Calling it again after a success does nothing.
    [[nodiscard]] bool FinishGuns(std::string& error);

private:
    std::future<GunLibrary::LoadResult> pendingGuns_;
    std::filesystem::path folder_;
    void TakeGuns(std::unique_ptr<GunLibrary> library);
};

}  // namespace app
