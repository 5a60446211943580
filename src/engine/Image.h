// A picture widget: a vector sprite fitted to its rectangle, or without one a filled rectangle
// in its colour (with rounded corners when `cornerRadius` is set).
#pragma once

#include "engine/Graphic.h"

namespace engine {

class VectorSprite;
struct Palette;

class Image : public Graphic {
public:
    // Content data, which lives for the whole run; never a scene object.
    const VectorSprite* sprite = nullptr;
    const Palette* palette = nullptr;  // colours for the sprite's slots, or its own
    // Keeps the sprite's proportions: it is fitted inside the rectangle and centred.
    bool preserveAspect = false;
    float cornerRadius = 0.0f;  // local units; only for a plain rectangle

    // Sizes the rectangle to the sprite's own size (sprite units are reference pixels).
    void SetNativeSize();

    void Draw(DrawList& list, const GraphicFrame& frame) const override;

    // The map from sprite units to screen pixels that fits `sprite` into `screenRect`.
    [[nodiscard]] static Affine2D SpriteToScreen(Vector2 spriteSize, const Rect& screenRect, bool keepAspect);
};

}  // namespace engine
