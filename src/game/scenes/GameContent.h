// Everything the scenes are built from that outlives a scene: the content libraries loaded at
// start-up and the few assets made from them (the audio catalogue, the pool catalogue, the
// template of a recycled audio source).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/VectorSprite.h"
#include "game/framework/AudioAsset.h"
#include "game/framework/PoolAsset.h"
#include "platform/AdSettings.h"

namespace engine {
class ClipLibrary;
class SpriteLibrary;
}  // namespace engine
class Catalogue;
class GunLibrary;
class NotificationConfig;
class RangeGunLibrary;

struct GameContent {
    const engine::SpriteLibrary* sprites = nullptr;
    const engine::ClipLibrary* clips = nullptr;
    Catalogue* catalogue = nullptr;
    AudioAsset audioAsset;             // the named sounds of the menus and the range
    PoolAsset poolAsset;               // cartridge templates, one per kind
    const GunLibrary* guns = nullptr;  // every gun model's template and pictures
    engine::Prefab audioPrefab;        // one object with an audio source: what the sound recycler copies
    const NotificationConfig* notificationConfig = nullptr;  // the calendar's kinds and channels
    std::vector<std::string> notificationBodies;
    platform::AdSettings adSettings;             // unit ids and keys of the ad networks, from settings.json
    engine::Prefab itemGunTemplate;              // one row of the normal mode's gun list
    const RangeGunLibrary* rangeGuns = nullptr;  // the range's first-person guns
    engine::Prefab rangeHoleTemplate;            // a bullet hole on the range's board
    engine::Prefab rangeBoardTemplate;           // the range's target board
    engine::Prefab itemLevelTemplate;            // one level of the range's level list
    engine::Prefab itemResultTemplate;           // one shot's row on the range's result popup
    engine::Prefab resultMarkTemplate;           // one shot's mark on the result's miniature board
    // The rating popup's unlit star: the lit one ("star") in steel.
    std::unique_ptr<engine::VectorSprite> silverStar;

    // The audio catalogue from the clip library: every named sound to its synthesised clip.
    static std::unique_ptr<GameContent> Make(const engine::SpriteLibrary& sprites, const engine::ClipLibrary& clips,
                                             Catalogue& catalogue);
};
