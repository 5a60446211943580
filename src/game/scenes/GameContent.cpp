// Assets made once from the loaded content.
#include "game/scenes/GameContent.h"

#include <array>
#include <utility>

#include "engine/AudioSource.h"
#include "engine/ClipLibrary.h"
#include "engine/SceneObject.h"
#include "engine/SpriteComposer.h"
#include "engine/SpriteLibrary.h"
#include "game/scenes/RangeLayout.h"
#include "game/scenes/SelectGunLayout.h"

// Gathers the loaded libraries and makes the shared assets from them: the sound table, the object
// templates and a steel star. The libraries and the catalogue are held by plain pointer, so they
// must outlive the result. The guns, pools, notification data and ad settings are not filled here;
// the caller sets them before building scenes that read them.
std::unique_ptr<GameContent> GameContent::Make(const engine::SpriteLibrary& sprites, const engine::ClipLibrary& clips,
                                               Catalogue& catalogue) {
    auto content = std::make_unique<GameContent>();
    content->sprites = &sprites;
    content->clips = &clips;
    content->catalogue = &catalogue;
    // Which recipe of content/sounds/ each named sound is.
    constexpr std::array<std::pair<AudioType, const char*>, 9> kSounds{{
        {AudioType::BG_MUSIC, "music_loop"},
        {AudioType::LOSE, "lose"},
        {AudioType::WIN, "win"},
        {AudioType::CLICK, "click"},
        {AudioType::ADS, "ad"},
        {AudioType::Hit, "hit"},
        {AudioType::breathIn, "breath_in"},
        {AudioType::breathOut, "breath_out"},
        {AudioType::WARNING, "warning_beep"},
    }};
    for (const auto& [type, name] : kSounds) {
        content->audioAsset.audioDataSet.push_back({type, clips.Get(name)});
    }
    content->audioPrefab =
        engine::Prefab("AudioSource", [](engine::SceneObject& root) { root.AddComponent<engine::AudioSource>(); });
    content->itemGunTemplate = ItemGunTemplate();
    content->rangeHoleTemplate = RangeHoleTemplate(sprites);
    // The hole template has to exist first, as the board's is given its address. That address
    // stays good after the return, since only the unique_ptr moves, not the GameContent.
    content->rangeBoardTemplate = RangeBoardTemplate(sprites, clips, &content->rangeHoleTemplate);
    content->itemLevelTemplate = ItemLevelTemplate();
    content->itemResultTemplate = ItemResultTemplate();
    content->resultMarkTemplate = ResultMarkTemplate(sprites);
    // Without a "star" sprite, or if composing fails, silverStar stays null. Size and pivot come
    // from the lit star, so the two line up.
    if (const engine::VectorSprite* star = sprites.Find("star")) {
        engine::Palette steel;
        steel.Set("glow", engine::Color::FromHex(0x8a9099));
        steel.Set("lit", engine::Color::FromHex(0x5c626b));
        steel.Set("shade", engine::Color::FromHex(0x3d4249));
        engine::SpriteComposer composer;
        composer.Add(*star, {}, steel);
        engine::SpriteLoadResult silver = composer.Compose(star->Size(), star->Pivot());
        if (silver.sprite) {
            content->silverStar = std::make_unique<engine::VectorSprite>(std::move(*silver.sprite));
        }
    }
    return content;
}
