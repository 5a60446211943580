// Shows a vector sprite in the world: drawn in its object's local XY plane, `pixelsPerUnit`
// sprite units to a world unit, with the sprite's pivot at the object's origin. The world
// renderer draws it through every camera, ordered by sorting layer, order in layer, then creation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/WorldRenderer.h"

namespace engine {

class VectorSprite;
struct Palette;

class SpriteRenderer : public Component {
public:
    // Not owned: sprites live in a SpriteLibrary that outlives the scene. Null draws nothing.
    const VectorSprite* sprite = nullptr;
    Color color;                       // multiplies every colour of the sprite, alpha included
    const Palette* palette = nullptr;  // colours for the sprite's slots, or its own; not owned
    int sortingLayer = 0;              // higher layers draw over lower ones
    int orderInLayer = 0;              // within a layer, higher draws over lower
    bool flipX = false;                // mirrored about the object's origin
    float pixelsPerUnit = 100.0f;      // sprite units per world unit

    // For opacity tweens.
    void SetAlpha(float alpha) { color.a = alpha; }
    [[nodiscard]] float Alpha() const { return color.a; }

    // Sprite units (origin at the sprite's bottom-left) to the object's local space.
    [[nodiscard]] Matrix4x4 SpriteToLocal() const;
    // The sprite's rectangle in the object's local XY plane; empty without a sprite.
    [[nodiscard]] Rect LocalRect() const;

    // Appends this sprite as `view` sees it; drawing changes nothing.
    void Draw(DrawList& out, const WorldRenderer::View& view) const;

    [[nodiscard]] std::uint64_t CreationIndex() const { return creationIndex_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class WorldRenderer;

    std::uint64_t creationIndex_ = 0;
    std::size_t worldSlot_ = WorldRenderer::kNotListed;  // place in the world renderer's list
};

}  // namespace engine
