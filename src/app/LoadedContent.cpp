// Loading the content folder.
#include "app/LoadedContent.h"

namespace app {

std::unique_ptr<LoadedContent> LoadedContent::Load(const std::filesystem::path& folder, std::string& error,
                                                   bool synthesizeSounds) {
    auto content = std::make_unique<LoadedContent>();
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
    Catalogue::LoadResult catalogue = Catalogue::Load(folder, content->clips);
    if (!catalogue.Ok()) {
        error = catalogue.error;
        return nullptr;
    }
    content->catalogue = std::move(catalogue.catalogue);
    GunLibrary::LoadResult guns = GunLibrary::Load(folder / "guns");
    if (!guns.Ok()) {
        error = guns.error;
        return nullptr;
    }
    content->guns = std::move(guns.library);
    content->guns->Link(content->catalogue->Guns());
    NotificationConfig::LoadResult notifications = NotificationConfig::Load(folder);
    if (!notifications.Ok()) {
        error = notifications.error;
        return nullptr;
    }
    content->notificationConfig = std::move(notifications.config);

    content->game = GameContent::Make(content->sprites, content->clips, *content->catalogue);
    content->game->notificationConfig = content->notificationConfig.get();
    content->game->notificationBodies = notifications.contents;
    content->game->adSettings = content->settings.ads;
    content->game->guns = content->guns.get();
    content->game->poolAsset.poolDataList = content->guns->PoolRows();
    return content;
}

}  // namespace app
