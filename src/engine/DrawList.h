// What a frame draws, in order: coloured triangle meshes, text runs, clip rectangles and, in a
// list that keeps sprites whole, vector sprites laid flat on the screen, all in screen pixels
// with the origin at the bottom-left (x right, y up). The scene, the UI and the platform's cards
// append to it; a backend submits it. Storage is kept between frames, so a steady frame does not
// allocate.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct DrawVertex {
    Vector2 position;  // screen pixels, origin bottom-left
    Color color;
};

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    [[nodiscard]] Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] Rect Intersect(const Rect& o) const;
    // The smallest rectangle holding both.
    [[nodiscard]] Rect Union(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Maps a picture's own units to
// screen pixels when it is drawn flat (UI widgets, orthographic views).
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    [[nodiscard]] Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // First `inner`, then this.
    [[nodiscard]] Affine2D operator*(const Affine2D& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] static Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    [[nodiscard]] static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    [[nodiscard]] static Affine2D Rotation(float degrees);
};

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlign : std::uint8_t { Top, Middle, Bottom };

enum class DrawCommandKind : std::uint8_t { Triangles, Text, PushClip, PopClip, Sprite, ProjectedSprite };

class VectorSprite;
struct Palette;

// A vector sprite laid flat on the screen: exactly what DrawSprite(list, *sprite, toScreen, tint,
// palette) would append as triangles. A backend may draw it from a picture of the sprite it keeps
// between frames instead of from its thousands of triangles.
struct SpriteDraw {
    const VectorSprite* sprite = nullptr;  // not owned; outlives the frame
    const Palette* palette = nullptr;      // not owned; null for the sprite's own colours
    Affine2D toScreen;                     // sprite units (origin bottom-left) to screen pixels
    Color tint;
};

// A vector sprite seen in perspective: exactly what DrawSpriteProjected(list, *sprite, toClip,
// viewport, tint, palette) would append as triangles. A backend may show it from a picture while
// the view of it holds still.
struct ProjectedSpriteDraw {
    const VectorSprite* sprite = nullptr;  // not owned; outlives the frame
    const Palette* palette = nullptr;      // not owned; null for the sprite's own colours
    Matrix4x4 toClip;                      // a sprite point (x, y, 0, 1) to clip space
    Rect viewport;                         // where normalised device coordinates -1..1 land
    Color tint;
};

struct DrawCommand {
    DrawCommandKind kind = DrawCommandKind::Triangles;
    // Triangles: a range of `indices` (each indexing `vertices`).
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Text: the run `texts[textIndex]`, laid out inside `rect`.
    std::uint32_t textIndex = 0;
    float fontSize = 0.0f;  // pixels
    Color color;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    // Text box, or the clip rectangle of PushClip.
    Rect rect;
    // Sprite: `sprites[spriteIndex]`; ProjectedSprite: `projectedSprites[spriteIndex]`.
    std::uint32_t spriteIndex = 0;
};

class DrawList {
public:
    void Clear();

    // A mesh of triangles; `indices` refer to `vertices` from 0.
    void AddTriangles(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices);
    // For building a mesh in place: reserve vertices, then add triangles with absolute indices.
    [[nodiscard]] std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }
    void AddVertex(DrawVertex v) { vertices_.push_back(v); }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    void AddText(std::string_view text, Rect box, float fontSize, Color color, TextAlign align = TextAlign::Left,
                 TextVerticalAlign verticalAlign = TextVerticalAlign::Middle);
    // Everything until the matching PopClip is cut to `rect` (and to any enclosing clip).
    void PushClip(Rect rect);
    void PopClip();

    // Whether world sprites come as Sprite commands (flat) or ProjectedSprite commands (in
    // perspective) rather than as triangles: set by a backend that draws them so; kept by Clear.
    // Off, the list holds only what any consumer reads (triangles, text, clips).
    void KeepSpritesWhole(bool keep) { keepSpritesWhole_ = keep; }
    [[nodiscard]] bool KeepsSpritesWhole() const { return keepSpritesWhole_; }
    // Appends a Sprite command, whatever KeepsSpritesWhole says; drawing it is the backend's.
    void AddSprite(const SpriteDraw& sprite);
    void AddProjectedSprite(const ProjectedSpriteDraw& sprite);

    [[nodiscard]] const std::vector<DrawCommand>& Commands() const { return commands_; }
    [[nodiscard]] const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return indices_; }
    [[nodiscard]] std::string_view TextAt(std::uint32_t index) const { return texts_[index]; }
    [[nodiscard]] const SpriteDraw& SpriteAt(std::uint32_t index) const { return sprites_[index]; }
    [[nodiscard]] const ProjectedSpriteDraw& ProjectedSpriteAt(std::uint32_t index) const {
        return projectedSprites_[index];
    }
    [[nodiscard]] std::size_t TriangleCount() const { return indices_.size() / 3; }

private:
    // Consecutive triangles share one command, so a frame of shapes is a handful of submits.
    void ExtendTriangles(std::uint32_t indexCount);

    std::vector<DrawCommand> commands_;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::string> texts_;  // kept across frames so their buffers are reused
    std::size_t textCount_ = 0;
    std::vector<SpriteDraw> sprites_;
    std::vector<ProjectedSpriteDraw> projectedSprites_;
    bool keepSpritesWhole_ = false;
};

}  // namespace engine
