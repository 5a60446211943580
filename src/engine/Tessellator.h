// Turning pictures into coloured triangles in a DrawList: vector sprites drawn flat (the UI,
// orthographic views) or through a camera's projection (the world), and the few plain shapes the
// UI draws itself. Curves get as many segments as their size on screen needs — smooth on a 4K
// screen, a handful when tiny — gradients are per-vertex colours on shapes cut along the
// gradient at every stop, and outlines are strips. Working buffers are kept between calls, so a
// steady frame does not allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/VectorSprite.h"

namespace engine {

// The largest gap, in screen pixels, between a true curve and the segments drawn for it.
inline constexpr float kCurveTolerancePixels = 0.25f;

// Draws `sprite` with `toScreen` mapping its units (origin at the sprite's bottom-left corner)
// to screen pixels. `tint` multiplies every colour, alpha included; `palette` replaces the
// colours of the slots it names.
void DrawSprite(DrawList& out, const VectorSprite& sprite, const Affine2D& toScreen, Color tint = Color::White(),
                const Palette* palette = nullptr);

// Draws `sprite` through a projection: `toClip` maps a sprite point (x, y, 0, 1) to clip space
// (a camera's view-projection times the sprite's placement), and normalised device coordinates
// -1..1 land on `viewport` in screen pixels. Draws nothing and returns false when a corner of the
// sprite's bounds lies behind the near plane (so nothing mirrored ever shows) or the sprite lies
// wholly outside the viewport. A list that keeps sprites whole gets one command instead of
// triangles: a Sprite laid flat on the screen when the projection has no perspective across the
// sprite, else a ProjectedSprite.
bool DrawSpriteProjected(DrawList& out, const VectorSprite& sprite, const Matrix4x4& toClip, const Rect& viewport,
                         Color tint = Color::White(), const Palette* palette = nullptr);

// The triangles covering `layer`'s shape — what its fill paints, the outline left out — in sprite
// units, curves cut so that no chord strays more than `tolerance` units from them. For work done
// once on a sprite, such as clipping one layer to another.
void TessellateShape(const SpriteLayer& layer, float tolerance, std::vector<Vector2>& positions,
                     std::vector<std::uint32_t>& triangles);

// The edge of a rectangle with corners of `radius` (clamped to half the shorter side) as a
// counter-clockwise loop, the corners cut to within `tolerance`.
void AppendRoundedRectOutline(std::vector<Vector2>& out, const Rect& rect, float radius, float tolerance);

// Plain shapes in screen pixels.
void FillRect(DrawList& out, Rect rect, Color color);
// The radius is clamped to half the shorter side.
void FillRoundedRect(DrawList& out, Rect rect, float radius, Color color);
void FillCircle(DrawList& out, Vector2 center, float radius, Color color);
// A frame `width` pixels wide lying inside `rect`'s edges.
void StrokeRect(DrawList& out, Rect rect, float width, Color color);
// Any four corners in order around the quad.
void FillQuad(DrawList& out, Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);

}  // namespace engine
