// A vector sprite file (content/sprites/, and the sprites inside gun templates and cartridges):
// layers of polygons with holes, rounded rectangles, circles, rings, strokes and meshes, fills,
// gradients, outlines, palette slots and clips. What loads must draw: fitted into a 512-pixel
// square, as an image would show it, and through the projection the world uses.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"

namespace {

using fuzzsupport::Check;

void CheckDrawn(const engine::DrawList& list) {
    for (const engine::DrawVertex& v : list.Vertices()) {
        Check(std::isfinite(v.position.x) && std::isfinite(v.position.y), "a drawn vertex is not a finite point");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const engine::SpriteLoadResult loaded =
        engine::VectorSprite::FromText(fuzzsupport::AsText(data, size), "fuzz.json");
    if (!loaded.Ok()) {
        fuzzsupport::CheckMessage(loaded.error, "a sprite");
        Check(loaded.error.rfind("fuzz.json", 0) == 0, "the message does not name the file: " + loaded.error);
        return 0;
    }
    const engine::VectorSprite& sprite = *loaded.sprite;
    Check(sprite.Size().x > 0.0f && sprite.Size().y > 0.0f, "a sprite loaded without a size");

    static engine::DrawList list;
    list.Clear();
    engine::DrawSprite(list, sprite, engine::Image::SpriteToScreen(sprite.Size(), {0, 0, 512, 512}, true));
    CheckDrawn(list);

    list.Clear();
    // The sprite's longest side across the middle of the view, its bottom-left corner at the centre.
    const float scale = 1.0f / std::max(sprite.Size().x, sprite.Size().y);
    engine::Matrix4x4 toClip = engine::Matrix4x4::Identity();
    toClip.At(0, 0) = scale;
    toClip.At(1, 1) = scale;
    engine::DrawSpriteProjected(list, sprite, toClip, {0, 0, 1920, 1080});
    CheckDrawn(list);
    return 0;
}
