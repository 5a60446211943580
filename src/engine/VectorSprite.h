// A vector sprite: the game's only picture format. A sprite is data — layers of polygons (with
// holes), (rounded) rectangles, circles, rings and strokes, each with a solid or linear-gradient
// fill and an optional outline, any of them clipped to an earlier one — in its own units, read
// from JSON and checked once when it is loaded. SpriteComposer builds one from several placed.
//
// One sprite per file; the file's name without ".json" is the sprite's name. The file is an
// object (coordinates in sprite units, y up, origin at the sprite's bottom-left corner):
//
//   {
//     "size": [128, 64],                  width and height, both above 0
//     "pivot": [0.5, 0.5],                optional, fractions of the size; the centre by default
//     "palette": {"body": "#2b2d31"},     optional named colours the layers may refer to as "$body"
//     "layers": [ ... ]                   drawn in order, the first at the bottom
//   }
//
// Every layer has a "type" and, depending on it:
//   "polygon": "points": [[x, y], ...]   at least 3, a simple polygon (concave is fine);
//              optional "holes": [[[x, y], ...], ...], each a simple polygon of at least 3
//              points lying inside the outline, apart from it and from the other holes
//              (vent holes, trigger guards, thumbhole and skeleton stocks)
//   "rect":    "rect": [x, y, width, height], optional "radius" for rounded corners
//   "circle":  "center": [x, y], "radius"
//   "ring":    "center", "inner", "outer" radii, optional "start" and "end" angles in degrees
//              (counter-clockwise from +x) for an arc; a full ring without them
//   "stroke":  "points" (at least 2), "width", optional "closed" (false) and
//              "cap": "butt" (default), "square" or "round"
// and these, all optional except that a layer needs a fill or an outline (a stroke needs a fill,
// its colour, and takes no outline):
//   "fill":    a colour, or {"from": [x, y], "to": [x, y], "stops": [{"offset": 0, "color": c}, ...]}
//              for a linear gradient of two or more stops (offsets 0..1, not decreasing; without
//              offsets the stops are spread evenly)
//   "outline": {"color": c, "width": w}   centred on the shape's edge
//   "opacity": 0..1
//   "id":      "name", unique within the sprite, for a later layer to be clipped to
//   "clip":    "name" of an earlier layer: this layer is drawn only where that one's shape
//              covers (its fill's area, whether or not it has a fill; the outline left out)
// A colour is "#rrggbb", "#rrggbbaa" or "$slot", a colour of the sprite's palette.
//
// Clipping is done once, here, since the renderer only draws coloured triangles: both shapes
// are cut into triangles at the sprite's FlattenTolerance(), the clipped layer's triangles are
// cut to the other's, and the layer becomes a mesh (ShapeKind::Mesh) that keeps its fill,
// gradient and opacity. A clipped layer takes no outline. A layer with opacity 0 draws nothing
// but can still be clipped to, so a pattern may be cut to a shape that is not itself shown.
//
// Palette slots are how decorated editions reuse a base picture: drawing with a Palette replaces
// the colour of every slot it names; slots it does not name keep the sprite's own colour.
// Unknown members are errors, so a misspelt key is reported rather than silently ignored.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

// Colours for named slots, given when a sprite is drawn.
struct Palette {
    std::vector<std::pair<std::string, Color>> colors;

    void Set(std::string_view slot, Color color);
    // The colour for `slot`, or null when this palette leaves it alone.
    [[nodiscard]] const Color* Find(std::string_view slot) const;

    // Reads {"slot": "#rrggbb", ...}. `file` and `path` name the place for the error, which reads
    // "FILE: PATH.slot: problem". Nothing throws.
    [[nodiscard]] static std::optional<Palette> FromJson(const nlohmann::ordered_json& json, std::string_view file,
                                                         std::string_view path, std::string& error);
};

// Curves that are cut into straight pieces once, when a sprite is loaded or composed (the shapes
// a clipped layer is cut with, rounded rects turned by a composition), stray from the true curve
// by at most this share of the sprite's larger side: under a quarter pixel until the sprite is
// drawn 2048 pixels across. Curves drawn as themselves are cut afresh for each size on screen.
inline constexpr float kFlattenShare = 1.0f / 8192.0f;

// The longest miter at a sharp corner of a stroke or an outline, in half widths; sharper corners
// are cut off there instead of spiking.
inline constexpr float kMiterLimit = 4.0f;

// Mesh is not written in files: a clipped layer becomes one when it is loaded, and a composed
// picture keeps it.
enum class ShapeKind : std::uint8_t { Polygon, Rect, Circle, Ring, Stroke, Mesh };
enum class StrokeCap : std::uint8_t { Butt, Square, Round };

// A colour written in the file, or a slot of the sprite's palette.
struct PaintColor {
    Color color;
    int slot = -1;  // index into VectorSprite::Slots(), or -1 for `color`
};

struct GradientStop {
    float offset = 0.0f;  // 0 at `from`, 1 at `to`
    PaintColor color;
};

struct SpriteFill {
    bool present = false;
    bool gradient = false;
    PaintColor solid;
    Vector2 from;  // sprite units
    Vector2 to;
    std::vector<GradientStop> stops;  // two or more, offsets not decreasing
};

struct SpriteOutline {
    bool present = false;
    PaintColor color;
    float width = 0.0f;  // sprite units, centred on the edge
};

struct SpriteLayer {
    ShapeKind kind = ShapeKind::Polygon;
    std::string id;  // empty when the file gives none; unique within a loaded sprite
    // Polygon (counter-clockwise once loaded), stroke, and the corners of a mesh's triangles.
    std::vector<Vector2> points;
    // Polygon, clockwise once loaded, each inside the outline and apart from the others.
    std::vector<std::vector<Vector2>> holes;
    // Polygon: split once at load into counter-clockwise triples of indices into `points` followed
    // by each hole's points in turn. Mesh: the triangles, indexing `points`.
    std::vector<std::uint32_t> triangles;
    Rect rect;                  // rect
    float cornerRadius = 0.0f;  // rect, at most half the shorter side once loaded
    Vector2 center;             // circle and ring
    float radius = 0.0f;        // circle; the outer radius of a ring
    float innerRadius = 0.0f;   // ring
    float startAngle = 0.0f;    // ring, degrees counter-clockwise from +x
    float endAngle = 360.0f;    // ring
    bool fullRing = true;       // ring without an arc
    float width = 0.0f;         // stroke, sprite units
    bool closed = false;        // stroke
    StrokeCap cap = StrokeCap::Butt;
    SpriteFill fill;
    SpriteOutline outline;
    float opacity = 1.0f;
};

struct SpriteLoadResult;

// Everything `layer` covers, its outline and stroke caps included, in sprite units. A mesh that
// was clipped away entirely covers nothing: its bounds are empty and mean nothing.
[[nodiscard]] Rect LayerBounds(const SpriteLayer& layer);

class VectorSprite {
public:
    // From a parsed document. `file` names it in errors; `path` is where the sprite sits inside a
    // larger document (a gun template's "parts[2].shape"), empty for a file of its own.
    [[nodiscard]] static SpriteLoadResult FromJson(const nlohmann::ordered_json& json, std::string_view file,
                                                   std::string_view path = {});
    [[nodiscard]] static SpriteLoadResult FromText(std::string_view text, std::string_view file);
    // Reads the file; the sprite is named after the file without its extension.
    [[nodiscard]] static SpriteLoadResult LoadFile(const std::filesystem::path& file);

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Width and height in sprite units.
    [[nodiscard]] Vector2 Size() const { return size_; }
    // Fractions of the size, (0.5, 0.5) for the centre.
    [[nodiscard]] Vector2 Pivot() const { return pivot_; }
    // The pivot in sprite units from the bottom-left corner.
    [[nodiscard]] Vector2 PivotPoint() const { return {pivot_.x * size_.x, pivot_.y * size_.y}; }
    // Everything the layers cover, outlines and stroke caps included, in sprite units; it may
    // reach outside the size.
    [[nodiscard]] Rect Bounds() const { return bounds_; }
    // How far, in sprite units, curves cut once for good may stray (kFlattenShare).
    [[nodiscard]] float FlattenTolerance() const { return kFlattenShare * std::max(size_.x, size_.y); }

    [[nodiscard]] const std::vector<SpriteLayer>& Layers() const { return layers_; }
    // The palette slots in the order they are numbered, with the sprite's own colours.
    [[nodiscard]] const std::vector<std::pair<std::string, Color>>& Slots() const { return slots_; }

    // A number no other sprite object ever had, copies included: what a backend keeps pictures
    // of this sprite under, since its address may be reused once it is gone.
    [[nodiscard]] std::uint64_t Stamp() const { return stamp_.value; }

private:
    // Fresh for every object, so a copy (whose layers may then be changed) is a new sprite.
    struct Serial {
        std::uint64_t value = Next();
        Serial() = default;
        Serial(const Serial&) : value(Next()) {}
        Serial& operator=(const Serial&) {
            value = Next();
            return *this;
        }
        ~Serial() = default;
        [[nodiscard]] static std::uint64_t Next();
    };

    friend class SpriteReader;
    friend class SpriteComposer;

    // The size's rectangle and everything every layer covers.
    void MeasureBounds();

    std::string name_;
    Vector2 size_;
    Vector2 pivot_{0.5f, 0.5f};
    Rect bounds_;
    std::vector<SpriteLayer> layers_;
    std::vector<std::pair<std::string, Color>> slots_;
    Serial stamp_;
};

// A loaded sprite, or the one sentence that says why it could not be loaded:
// "FILE: JSON.PATH: problem".
struct SpriteLoadResult {
    std::optional<VectorSprite> sprite;
    std::string error;

    [[nodiscard]] bool Ok() const { return sprite.has_value(); }
};

}  // namespace engine
