// Loading the content folder.
#include "app/LoadedContent.h"

#include <chrono>

#include "engine/Log.h"

namespace app {

namespace {

// Reads the content folder part by part into one LoadedContent and stops at the first part that
// fails, handing on its error sentence. Load reads the guns on another thread while the calling
// thread goes on with the notifications and makes the GameContent. FinishGuns collects the guns,
// builds the range guns from them and fills in the places in the GameContent that were waiting for
// both. The GameContent holds plain pointers to parts of LoadedContent, which must therefore stay
// alive while it is used.
long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::unique_ptr<LoadedContent> LoadedContent::Load(const std::filesystem::path& folder, std::string& error,
                                                   bool synthesizeSounds, bool gunsLater) {
    const auto start = std::chrono::steady_clock::now();
    auto content = std::make_unique<LoadedContent>();
    content->folder_ = folder;
    SettingsResult settings = LoadSettings(folder / "settings.json");
    if (!settings.settings) {
        error = settings.error;
        return nullptr;
    }
    content->settings = std::move(*settings.settings);
    if (const auto loaded = content->sprites.Load(folder / "sprites"); !loaded.Ok()) {
        error = loaded.error;
        return nullptr;
    }
    if (const auto loaded = content->clips.Load(folder / "sounds", synthesizeSounds); !loaded.Ok()) {
        error = loaded.error;
        return nullptr;
    }
    // The catalogue is loaded against the clips, so they have to be read before it.
    Catalogue::LoadResult catalogue = Catalogue::Load(folder, content->clips);
    if (!catalogue.Ok()) {
        error = catalogue.error;
        return nullptr;
    }
    content->catalogue = std::move(catalogue.catalogue);
    // The gun folder is the heaviest part; it reads nothing the rest needs.
    const std::filesystem::path gunsFolder = folder / "guns";
    // The path is captured by value because with gunsLater the task can outlast this call. If a
    // later part fails, destroying the future waits for the task, so nullptr is returned only
    // after the gun folder has been read.
    content->pendingGuns_ = std::async(std::launch::async, [gunsFolder] {
        const auto gunsStart = std::chrono::steady_clock::now();
        GunLibrary::LoadResult library = GunLibrary::Load(gunsFolder);
        engine::Log::Debug("The guns loaded in " + std::to_string(MillisecondsSince(gunsStart)) + " ms");
        return library;
    });
    NotificationConfig::LoadResult notifications = NotificationConfig::Load(folder);
    if (!notifications.Ok()) {
        error = notifications.error;
        return nullptr;
    }
    content->notificationConfig = std::move(notifications.config);

    // Its guns, rangeGuns and pool rows are set only by FinishGuns.
    content->game = GameContent::Make(content->sprites, content->clips, *content->catalogue);
    content->game->notificationConfig = content->notificationConfig.get();
    content->game->notificationBodies = notifications.contents;
    content->game->adSettings = content->settings.ads;
    if (!gunsLater && !content->FinishGuns(error)) {
        return nullptr;
    }
    engine::Log::Debug("Content loaded in " + std::to_string(MillisecondsSince(start)) + " ms");
    return content;
}

bool LoadedContent::FinishGuns(std::string& error) {
    // The future is invalid once get() has taken its result, so a repeated call answers from guns:
    // true after a success, false after a failure, with error left as it was.
    if (!pendingGuns_.valid()) {
        return guns != nullptr;
    }
    GunLibrary::LoadResult loaded = pendingGuns_.get();
    if (!loaded.Ok()) {
        error = loaded.error;
        return false;
    }
    // The library still belongs to the local result here, so if the range guns fail, guns stays
    // null and later calls return false too.
    RangeGunLibrary::LoadResult range = RangeGunLibrary::Load(folder_, *loaded.library, sprites);
    if (!range.Ok()) {
        error = range.error;
        return false;
    }
    guns = std::move(loaded.library);
    guns->Link(catalogue->Guns());
    rangeGuns = std::move(range.library);
    rangeGuns->Link(catalogue->ShootingRange(), *guns);
    game->rangeGuns = rangeGuns.get();
    game->guns = guns.get();
    game->poolAsset.poolDataList = guns->PoolRows();
    return true;
}

}  // namespace app
