// Composing pictures. Each part's layers are copied through one similarity map (mirror, turn,
// uniform scale, move), which keeps circles round and gradients linear, so every shape but a
// turned rect stays the kind it was.
#include "engine/SpriteComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/Tessellator.h"

namespace engine {

namespace {

// A turn by `degrees`, exact for quarter turns so that rects turned by them stay exact too.
Affine2D Turn(float degrees) {
    // Dividing first lets the test below pick out whole multiples of 90, which take their cosine
    // and sine from tables. Other angles go through Rotation, where rounding is acceptable.
    const float quarters = degrees / 90.0f;
    if (quarters == std::round(quarters)) {
        // The second "+ 4) % 4" is needed because % keeps the sign in C++: -90 degrees gives
        // quarters -1, then -1 % 4 = -1, then 3, the index of a three-quarter turn.
        const int q = ((static_cast<int>(std::lround(quarters)) % 4) + 4) % 4;
        constexpr float kCos[] = {1, 0, -1, 0};
        constexpr float kSin[] = {0, 1, 0, -1};
        return {kCos[q], kSin[q], -kSin[q], kCos[q], 0, 0};
    }
    return Affine2D::Rotation(degrees);
}

// Looser than the exact test in Turn: remainder gives the signed distance to the nearest multiple
// of 90, so an angle with slight rounding noise still keeps its rect a rect.
bool IsQuarterTurn(float degrees) { return std::fabs(std::remainder(degrees, 90.0f)) < 1e-4f; }

// How one part is carried into the picture.
struct Carry {
    // CarryLayer moves points through this map but takes lengths and angles from the fields below,
    // so scale, rotation and mirror must describe the same transform as the map. Left at their
    // defaults, they fit a map that only moves.
    Affine2D map;
    float scale = 1.0f;
    float rotation = 0.0f;  // degrees
    bool mirror = false;
    float tolerance = 0.0f;  // for corners cut for good, in the part's units
};

void MapPoints(std::vector<Vector2>& points, const Affine2D& map) {
    for (Vector2& p : points) {
        p = map.Apply(p);
    }
}

// A mirror turns every loop clockwise: the loops are walked backwards again and each triangle's
// corners swapped, so polygons stay counter-clockwise as the loader leaves them.
void Unmirror(SpriteLayer& layer) {
    if (layer.kind == ShapeKind::Polygon) {
        // Where each loop starts among the points the triangles index.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> loops;  // first, count
        // Triangle indices count the outer points first and then each hole's points in order, so
        // the ranges are laid out the same way here.
        std::uint32_t first = 0;
        loops.emplace_back(first, static_cast<std::uint32_t>(layer.points.size()));
        first += static_cast<std::uint32_t>(layer.points.size());
        for (const std::vector<Vector2>& hole : layer.holes) {
            loops.emplace_back(first, static_cast<std::uint32_t>(hole.size()));
            first += static_cast<std::uint32_t>(hole.size());
        }
        std::reverse(layer.points.begin(), layer.points.end());
        for (std::vector<Vector2>& hole : layer.holes) {
            std::reverse(hole.begin(), hole.end());
        }
        for (std::uint32_t& index : layer.triangles) {
            for (const auto& [start, count] : loops) {
                if (index >= start && index < start + count) {
                    // The same point is found at its new place in its own reversed loop. With 4
                    // outer points and a hole of 3, the hole has start 4 and count 3, so index 4
                    // becomes 4 + (3 - 1 - 0) = 6.
                    index = start + (count - 1 - (index - start));
                    break;
                }
            }
        }
    }
    // Runs for meshes too, whose points keep their order. Testing i + 2 against the size, instead
    // of subtracting from an unsigned size, keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 2 < layer.triangles.size(); i += 3) {
        std::swap(layer.triangles[i + 1], layer.triangles[i + 2]);
    }
}

// Changes the layer in place, and runs twice on each layer of a finished picture: once with its
// part's placement, once with the shift into the picture's own coordinates. A rect cut into a
// polygon the first time is therefore handled as a polygon the second time.
void CarryLayer(SpriteLayer& layer, const Carry& carry) {
    const Affine2D& map = carry.map;
    switch (layer.kind) {
        case ShapeKind::Polygon:
        case ShapeKind::Mesh:
            MapPoints(layer.points, map);
            for (std::vector<Vector2>& hole : layer.holes) {
                MapPoints(hole, map);
            }
            if (carry.mirror) {
                Unmirror(layer);
            }
            break;
        case ShapeKind::Stroke:
            MapPoints(layer.points, map);
            layer.width *= carry.scale;
            break;
        case ShapeKind::Rect:
            if (IsQuarterTurn(carry.rotation)) {
                const Vector2 a = map.Apply({layer.rect.x, layer.rect.y});
                const Vector2 b = map.Apply({layer.rect.x + layer.rect.width, layer.rect.y + layer.rect.height});
                // Two opposite corners are enough, but a turn or mirror can change which of them
                // is lower, hence min and fabs. Mirrored about x = 0 at scale 1, the rect {1, 0,
                // 3, 2} has corners (-1, 0) and (-4, 2) and becomes {-4, 0, 3, 2}.
                layer.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
                layer.cornerRadius *= carry.scale;
            } else {
                layer.points.clear();
                // The outline is cut before mapping, while the rect is still axis-aligned and its
                // radius and tolerance are both in the part's units.
                AppendRoundedRectOutline(layer.points, layer.rect, layer.cornerRadius, carry.tolerance);
                MapPoints(layer.points, map);
                // Reversing before the fan is built means the new triangles already index the
                // final order, so Unmirror isn't needed here.
                if (carry.mirror) {
                    std::reverse(layer.points.begin(), layer.points.end());
                }
                // The outline is convex: a fan from its first corner covers it.
                layer.triangles.clear();
                // A four-point outline gives the triangles (0, 1, 2) and (0, 2, 3).
                for (std::uint32_t i = 1; i + 1 < layer.points.size(); ++i) {
                    layer.triangles.insert(layer.triangles.end(), {0, i, i + 1});
                }
                layer.kind = ShapeKind::Polygon;
                layer.rect = {};
                layer.cornerRadius = 0.0f;
            }
            break;
        case ShapeKind::Circle:
            layer.center = map.Apply(layer.center);
            layer.radius *= carry.scale;
            break;
        case ShapeKind::Ring:
            layer.center = map.Apply(layer.center);
            layer.radius *= carry.scale;
            layer.innerRadius *= carry.scale;
            if (!layer.fullRing) {
                // Mirrored, an angle from +x is measured from −x the other way round.
                if (carry.mirror) {
                    layer.startAngle = 180.0f - layer.startAngle;
                    layer.endAngle = 180.0f - layer.endAngle;
                }
                // The rotation comes after the mirror, in the same order as in the map. A mirrored
                // angle of 30 turned by 20 is 150 + 20 = 170; adding the turn first would give 180
                // - 50 = 130.
                layer.startAngle += carry.rotation;
                layer.endAngle += carry.rotation;
            }
            break;
    }
    if (layer.fill.gradient) {
        layer.fill.from = map.Apply(layer.fill.from);
        layer.fill.to = map.Apply(layer.fill.to);
    }
    layer.outline.width *= carry.scale;
}

// Hands over each paint by reference so the visitor can rewrite it. Solid colour and stops are
// both visited whether or not the fill is a gradient, so no paint keeps a slot number that belongs
// to the source sprite.
template <typename Visit>
void ForEachPaint(SpriteLayer& layer, Visit&& visit) {
    visit(layer.fill.solid);
    for (GradientStop& stop : layer.fill.stops) {
        visit(stop.color);
    }
    visit(layer.outline.color);
}

// Text for error messages. Alpha is written only when it rounds below 255: opaque red is #ff0000,
// and at alpha 0.5 it is #ff000080.
std::string HexOf(Color c) {
    const auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[16];
    if (byte(c.a) == 255) {
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    } else {
        std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
    return text;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// Only the sprite's address is kept, so the sprite must stay alive and in place until composing is
// done. Passing a palette as `bake` fixes the part's colours instead of adding its slots to the
// picture.
void SpriteComposer::Add(const VectorSprite& sprite, const SpritePlacement& placement, std::optional<Palette> bake) {
    parts_.push_back({&sprite, placement, std::move(bake)});
}

// Appends every part's layers to `out` in the order of Add, placed around a common origin and not
// yet around the picture's corner. Size, pivot and bounds are left to the caller. `out` must come
// in empty, because slotOwners runs parallel to its slots; after a failure it may be half filled.
bool SpriteComposer::Gather(VectorSprite& out, std::string& error) const {
    // Which part first brought each of the picture's slots, for the error when two disagree.
    std::vector<std::size_t> slotOwners;
    const auto partName = [&](std::size_t index) {
        std::string name = "part " + std::to_string(index);
        if (const std::string& spriteName = parts_[index].sprite->Name(); !spriteName.empty()) {
            name += " (";
            name += spriteName;
            name += ')';
        }
        return name;
    };
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const Part& part = parts_[p];
        const VectorSprite& sprite = *part.sprite;
        const SpritePlacement& place = part.placement;
        // Written as a negated comparison so that NaN is refused as well. Flipping is done by
        // `mirror` alone, never by a negative scale.
        if (!(place.scale > 0.0f) || !std::isfinite(place.scale)) {
            error = partName(p) + ": the scale must be above 0, found " + std::to_string(place.scale);
            return false;
        }
        if (!Finite(place.position) || !std::isfinite(place.rotation)) {
            error = partName(p) + ": the placement is not a finite position and rotation";
            return false;
        }
        // The part's slots by index, as the picture numbers them (-1 where baked).
        std::vector<int> slotMap(sprite.Slots().size(), -1);
        // Unbaked parts share slots by name. If part 0 has body and trim, and part 1 has trim and
        // glow, the picture gets body, trim, glow and part 1's map is {1, 2}. A baked part adds no
        // slots, so its colours can't clash with another part's.
        if (!part.bake) {
            for (std::size_t s = 0; s < sprite.Slots().size(); ++s) {
                const std::string& name = sprite.Slots()[s].first;
                const Color color = sprite.Slots()[s].second;
                auto found = std::find_if(out.slots_.begin(), out.slots_.end(),
                                          [&](const auto& slot) { return slot.first == name; });
                if (found == out.slots_.end()) {
                    out.slots_.emplace_back(name, color);
                    slotOwners.push_back(p);
                    // Growing the list can invalidate iterators, so `found` is taken afresh before
                    // its index is computed below.
                    found = out.slots_.end() - 1;
                } else if (found->second != color) {
                    const auto index = static_cast<std::size_t>(found - out.slots_.begin());
                    error = partName(p) + ": the palette slot \"" + name + "\" is " + HexOf(color) + " here but " +
                            HexOf(found->second) + " in " + partName(slotOwners[index]);
                    return false;
                }
                slotMap[s] = static_cast<int>(found - out.slots_.begin());
            }
        }
        Carry carry;
        carry.scale = place.scale;
        carry.rotation = place.rotation;
        carry.mirror = place.mirror;
        carry.tolerance = sprite.FlattenTolerance();
        // Read from right to left: the part's pivot goes to the origin, then come scale and
        // mirror, the turn, and the move. With pivot (8, 8), scale 2, mirror, no turn and position
        // (100, 50), the point (10, 8) goes to (2, 0), (-4, 0) and finally (96, 50).
        carry.map = Affine2D::Translation(place.position) * Turn(place.rotation) *
                    Affine2D::Scale({place.mirror ? -place.scale : place.scale, place.scale}) *
                    Affine2D::Translation(-sprite.PivotPoint());
        for (const SpriteLayer& source : sprite.Layers()) {
            SpriteLayer& layer = out.layers_.emplace_back(source);
            CarryLayer(layer, carry);
            ForEachPaint(layer, [&](PaintColor& paint) {
                // A negative slot marks a fixed colour, which is kept as it is.
                if (paint.slot < 0) {
                    return;
                }
                const auto slot = static_cast<std::size_t>(paint.slot);
                if (part.bake) {
                    const Color* replaced = part.bake->Find(sprite.Slots()[slot].first);
                    // A slot the baking palette doesn't name falls back to the sprite's own colour
                    // for it. Setting the slot to -1 afterwards makes the colour fixed.
                    paint.color = replaced != nullptr ? *replaced : sprite.Slots()[slot].second;
                    paint.slot = -1;
                } else {
                    paint.slot = slotMap[slot];
                }
            });
        }
    }
    return true;
}

SpriteLoadResult SpriteComposer::Compose(Vector2 size, Vector2 pivot) const {
    SpriteLoadResult result;
    if (!(size.x > 0.0f && size.y > 0.0f) || !Finite(size) || !Finite(pivot)) {
        result.error = "a composed picture needs a size above 0 and a finite pivot";
        return result;
    }
    VectorSprite sprite;
    if (!Gather(sprite, result.error)) {
        return result;
    }
    // Size and pivot must be set before PivotPoint is read for the shift. At size 64 x 32 and
    // pivot (0.5, 0.5) the shift is (32, 16), which is where a part placed at (0, 0) has its
    // pivot.
    sprite.size_ = size;
    sprite.pivot_ = pivot;
    Carry shift;
    shift.map = Affine2D::Translation(sprite.PivotPoint());
    for (SpriteLayer& layer : sprite.layers_) {
        CarryLayer(layer, shift);
    }
    // Measured last, once the layers are in their final place.
    sprite.MeasureBounds();
    result.sprite = std::move(sprite);
    return result;
}

SpriteLoadResult SpriteComposer::ComposeFitted(float margin) const {
    SpriteLoadResult result;
    if (!(margin >= 0.0f) || !std::isfinite(margin)) {
        result.error = "the margin of a fitted picture must be 0 or more";
        return result;
    }
    VectorSprite sprite;
    if (!Gather(sprite, result.error)) {
        return result;
    }
    std::optional<Rect> drawn;
    for (const SpriteLayer& layer : sprite.layers_) {
        // A mesh without triangles is left out so that its loose points can't stretch the box.
        if (layer.kind != ShapeKind::Mesh || !layer.triangles.empty()) {
            const Rect bounds = LayerBounds(layer);
            drawn = drawn ? drawn->Union(bounds) : bounds;
        }
    }
    if (!drawn) {
        result.error = "the parts draw nothing to fit a picture to";
        return result;
    }
    const Rect box{drawn->x - margin, drawn->y - margin, drawn->width + 2 * margin, drawn->height + 2 * margin};
    // A flat drawing with margin 0 ends here, which also keeps the divisions for the pivot below
    // away from zero.
    if (!(box.width > 0.0f && box.height > 0.0f)) {
        result.error = "what the parts draw has no width or no height to fit a picture to";
        return result;
    }
    sprite.size_ = {box.width, box.height};
    // The pivot is a fraction of the size, chosen so that the origin of the placements stays the
    // pivot. If the drawing is {-10, -5, 30, 15} and the margin 2, the box is {-12, -7, 34, 19},
    // the pivot (12/34, 7/19) and the shift (12, 7). A drawing wholly to one side of the origin
    // puts the pivot outside 0..1 unless the margin reaches back to it.
    sprite.pivot_ = {-box.x / box.width, -box.y / box.height};
    Carry shift;
    shift.map = Affine2D::Translation({-box.x, -box.y});
    for (SpriteLayer& layer : sprite.layers_) {
        CarryLayer(layer, shift);
    }
    sprite.MeasureBounds();
    result.sprite = std::move(sprite);
    return result;
}

}  // namespace engine
