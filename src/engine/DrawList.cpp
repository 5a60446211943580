// Building a frame's draw commands.
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine2D Affine2D::Rotation(float degrees) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    // With y up, positive degrees turn counter-clockwise: 90 gives about {0, 1, -1, 0}, which
    // takes (1, 0) to (0, 1).
    return {cs, sn, -sn, cs, 0, 0};
}

Rect Rect::Intersect(const Rect& o) const {
    const float left = std::max(x, o.x);
    const float bottom = std::max(y, o.y);
    const float right = std::min(x + width, o.x + o.width);
    const float top = std::min(y + height, o.y + o.height);
    // Rectangles that do not meet get size 0, not a negative one: x 0..10 and x 20..25 give left
    // 20, right 10, width 0.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

Rect Rect::Union(const Rect& o) const {
    // An empty rectangle still counts as a point: a default Rect joined with {50, 50, 10, 10}
    // gives {0, 0, 60, 60}.
    const float left = std::min(x, o.x);
    const float bottom = std::min(y, o.y);
    const float right = std::max(x + width, o.x + o.width);
    const float top = std::max(y + height, o.y + o.height);
    return {left, bottom, right - left, top - bottom};
}

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    // Only the count goes back to 0; the strings in texts_ stay, and AddText overwrites them in
    // turn.
    textCount_ = 0;
    sprites_.clear();
    projectedSprites_.clear();
}

void DrawList::ExtendTriangles(std::uint32_t indexCount) {
    // Only the last command may grow. A text, clip or sprite in between starts a new range, which
    // keeps the drawing order.
    if (!commands_.empty() && commands_.back().kind == DrawCommandKind::Triangles) {
        commands_.back().indexCount += indexCount;
        return;
    }
    DrawCommand c;
    c.kind = DrawCommandKind::Triangles;
    // Callers push their indices first, so the range starts that many before the end: 9 stored
    // after adding 3 gives 6.
    c.firstIndex = static_cast<std::uint32_t>(indices_.size()) - indexCount;
    c.indexCount = indexCount;
    commands_.push_back(c);
}

void DrawList::AddTriangles(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices) {
    if (indices.empty()) {
        return;
    }
    // Taken before the insert: with 4 vertices already stored, the mesh's index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (const std::uint32_t i : indices) {
        indices_.push_back(base + i);
    }
    ExtendTriangles(static_cast<std::uint32_t>(indices.size()));
}

void DrawList::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    ExtendTriangles(3);
}

void DrawList::AddText(std::string_view text, Rect box, float fontSize, Color color, TextAlign align,
                       TextVerticalAlign verticalAlign) {
    if (text.empty() || color.a <= 0.0f) {
        return;
    }
    // Grows only when this frame has more texts than any before. Growing may move the strings, so
    // a view from TextAt must not be kept across AddText.
    if (textCount_ == texts_.size()) {
        texts_.emplace_back();
    }
    texts_[textCount_].assign(text);
    DrawCommand c;
    c.kind = DrawCommandKind::Text;
    c.textIndex = static_cast<std::uint32_t>(textCount_++);
    c.fontSize = fontSize;
    c.color = color;
    c.align = align;
    c.verticalAlign = verticalAlign;
    c.rect = box;
    commands_.push_back(c);
}

void DrawList::PushClip(Rect rect) {
    DrawCommand c;
    c.kind = DrawCommandKind::PushClip;
    c.rect = rect;
    commands_.push_back(c);
}

void DrawList::AddSprite(const SpriteDraw& sprite) {
    // Skipped before anything is stored, so a Sprite command always has a sprite that is not null.
    if (sprite.sprite == nullptr || sprite.tint.a <= 0.0f) {
        return;
    }
    DrawCommand c;
    c.kind = DrawCommandKind::Sprite;
    c.spriteIndex = static_cast<std::uint32_t>(sprites_.size());
    sprites_.push_back(sprite);
    commands_.push_back(c);
}

void DrawList::AddProjectedSprite(const ProjectedSpriteDraw& sprite) {
    if (sprite.sprite == nullptr || sprite.tint.a <= 0.0f) {
        return;
    }
    DrawCommand c;
    c.kind = DrawCommandKind::ProjectedSprite;
    // Counts in projectedSprites_, apart from sprites_, so the command's kind decides which array
    // spriteIndex refers to.
    c.spriteIndex = static_cast<std::uint32_t>(projectedSprites_.size());
    projectedSprites_.push_back(sprite);
    commands_.push_back(c);
}

void DrawList::PopClip() {
    // Nothing here checks the nesting; callers must pair each PopClip with an earlier PushClip.
    DrawCommand c;
    c.kind = DrawCommandKind::PopClip;
    commands_.push_back(c);
}

}  // namespace engine
