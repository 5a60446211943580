// Images: sprites fitted to their rectangles, or filled rectangles.
#include "engine/Image.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"

namespace engine {

// Draws a sprite scaled into a rectangle, or a plain or rounded rectangle when there is no sprite,
// and can size the widget to its sprite.
void Image::SetNativeSize() {
    if (sprite == nullptr) {
        return;
    }
    if (auto* rt = object().GetComponent<RectTransform>()) {
        rt->SetSize(sprite->Size());
    }
}

Affine2D Image::SpriteToScreen(Vector2 spriteSize, const Rect& screenRect, bool keepAspect) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) {
        // A sprite without area collapses onto the corner instead of causing a division by zero.
        return Affine2D::Translation({screenRect.x, screenRect.y}) * Affine2D::Scale({0.0f, 0.0f});
    }
    Vector2 scale{screenRect.width / spriteSize.x, screenRect.height / spriteSize.y};
    Vector2 corner{screenRect.x, screenRect.y};
    if (keepAspect) {
        // The smaller scale fits both sides, and half of the leftover space centres the sprite. A
        // 100 x 50 sprite in a 200 x 200 rectangle gets min(2, 4) = 2, covers 200 x 100 and moves
        // down by 50.
        const float s = std::min(scale.x, scale.y);
        corner += Vector2{screenRect.width - spriteSize.x * s, screenRect.height - spriteSize.y * s} * 0.5f;
        scale = {s, s};
    }
    return Affine2D::Translation(corner) * Affine2D::Scale(scale);
}

void Image::Draw(DrawList& list, const GraphicFrame& frame) const {
    const Color c = DrawColor(frame);
    if (c.a <= 0.0f || frame.screenRect.width <= 0.0f || frame.screenRect.height <= 0.0f) {
        return;
    }
    if (sprite != nullptr) {
        DrawSprite(list, *sprite, SpriteToScreen(sprite->Size(), frame.screenRect, preserveAspect), c, palette);
    } else if (cornerRadius > 0.0f) {
        FillRoundedRect(list, frame.screenRect, cornerRadius * frame.pixelScale, c);
    } else {
        FillRect(list, frame.screenRect, c);
    }
}

}  // namespace engine
