// Reading and checking vector sprites. Everything that can be settled once is settled here —
// polygons are made counter-clockwise and split into triangles round their holes, clipped layers
// cut down to what their clip shape covers, radii clamped, bounds measured — so that drawing a
// sprite only walks its layers.
#include "engine/VectorSprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/JsonRecord.h"
#include "engine/PolygonClip.h"
#include "engine/Tessellator.h"

namespace engine {

std::uint64_t VectorSprite::Serial::Next() {
    // Gun templates, sprites included, are read on a worker thread.
    static std::atomic<std::uint64_t> next{1};
    // fetch_add hands back the value from before the addition, so the first serial is 1 and 0 is
    // not given out. Relaxed ordering is enough because the atomic addition alone makes two
    // callers get different numbers; no other data is published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

using Json = nlohmann::ordered_json;

namespace {

// Built by appending: g++ 12 gives a false -Wrestrict for a short literal + std::string.
std::string Quote(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

// Builds the dotted paths used in errors. An empty path gives the bare member name, so a
// document's top level reads "layers" and not ".layers"; "layers[2]" with "fill" gives
// "layers[2].fill".
std::string Member(std::string_view path, std::string_view member) {
    return path.empty() ? std::string(member) : std::string(path) + "." + std::string(member);
}

std::string Index(std::string_view path, std::size_t index) {
    std::string result(path);
    result += '[';
    result += std::to_string(index);
    result += ']';
    return result;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; callers must test for -1 before
// converting to unsigned.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseHexColor(std::string_view text) {
    // The length is tested first, so text[0] is not reached for an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    // Each digit shifts the earlier ones up by four bits. At most eight digits get here, which
    // fill the 32 bits exactly, so the sum cannot overflow. The flag passed to FromHex is true
    // only for the nine-character form, since the number alone cannot tell "#00aabbcc" from
    // "#aabbcc".
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return Color::FromHex(value, text.size() == 9);
}

Rect Grow(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Needs at least one point, because front() on an empty vector is undefined. Polygons and strokes
// meet this through the minimum in ReadPoints; a mesh can be empty, so LayerBounds tests for that
// before calling.
Rect PointsBounds(const std::vector<Vector2>& points) {
    Vector2 lo = points.front();
    Vector2 hi = points.front();
    for (const Vector2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

// Gives a box that may be larger than the shape but is cheap to work out: an arc is measured as
// its whole outer circle, and stroke joins are given the full miter reach whatever their angle.
Rect LayerBounds(const SpriteLayer& layer) {
    Rect shape;
    switch (layer.kind) {
        case ShapeKind::Polygon:
        case ShapeKind::Stroke:
            shape = PointsBounds(layer.points);
            break;
        // Clipping can leave a mesh without points, when nothing of the layer lies within its clip
        // shape.
        case ShapeKind::Mesh:
            shape = layer.points.empty() ? Rect{} : PointsBounds(layer.points);
            break;
        case ShapeKind::Rect:
            shape = layer.rect;
            break;
        case ShapeKind::Circle:
        case ShapeKind::Ring:
            shape = {layer.center.x - layer.radius, layer.center.y - layer.radius, 2 * layer.radius, 2 * layer.radius};
            break;
    }
    // An open stroke of two points has no joins, so only its caps count. At width 10 it grows by 5
    // * 1.5 = 7.5 on each side, which covers the corner of a square cap on a diagonal line, about
    // 5 * 1.414 = 7.07 away from the end point.
    if (layer.kind == ShapeKind::Stroke) {
        // Square caps reach half a width out in both directions at once; joins up to the miter limit.
        const float reach = layer.points.size() > 2 || layer.closed ? kMiterLimit : 1.5f;
        shape = Grow(shape, layer.width * 0.5f * reach);
    }
    // Half the outline's width lies outside the edge, and its corners may reach out as far as the
    // miter limit. For layers read from a document this does not add to the stroke growth above,
    // since a stroke layer does not accept an outline.
    if (layer.outline.present) {
        shape = Grow(shape, layer.outline.width * 0.5f * kMiterLimit);
    }
    return shape;
}

// Starts from the sprite's own size, so layers can only widen the box. A mesh without triangles
// draws nothing and is left out. It has to run after the layers are clipped, because clipping
// replaces their kind and points.
void VectorSprite::MeasureBounds() {
    bounds_ = {0.0f, 0.0f, size_.x, size_.y};
    for (const SpriteLayer& layer : layers_) {
        if (layer.kind != ShapeKind::Mesh || !layer.triangles.empty()) {
            bounds_ = bounds_.Union(LayerBounds(layer));
        }
    }
}

// Overwrites the colour of a slot that exists and otherwise appends, so a slot keeps its position
// and repeated calls do not create duplicates. Appending can move the vector's storage, which ends
// the life of pointers got from Find.
void Palette::Set(std::string_view slot, Color color) {
    for (auto& [name, value] : colors) {
        if (name == slot) {
            value = color;
            return;
        }
    }
    colors.emplace_back(std::string(slot), color);
}

// Linear search that returns the first match, or null if the slot is missing. The pointer leads
// into the colors vector, so it is good only until that vector next changes size.
const Color* Palette::Find(std::string_view slot) const {
    for (const auto& [name, value] : colors) {
        if (name == slot) {
            return &value;
        }
    }
    return nullptr;
}

// Walks a sprite document, stopping at the first problem with the path where it was found.
class SpriteReader {
public:
    explicit SpriteReader(std::string_view file) : file_(file) {}

    // Joins the parts as "file: path: problem", for instance "gun.json: layers[2].width: must be
    // above 0, found 0". The path part is left out when the fault concerns the document as a
    // whole.
    [[nodiscard]] std::string Error() const {
        std::string message(file_);
        message += ": ";
        if (!failPath_.empty()) {
            message += failPath_ + ": ";
        }
        return message + problem_;
    }

    // Returns false in every case, so a check can end with "return Fail(...)" or "condition ||
    // Fail(...)". A second call would overwrite the first problem, which is why each caller has to
    // stop as soon as something returns false.
    bool Fail(std::string path, std::string problem) {
        failPath_ = std::move(path);
        problem_ = std::move(problem);
        return false;
    }

    bool FailType(std::string path, std::string_view expected, const Json& found) {
        return Fail(std::move(path),
                    "expected " + std::string(expected) + ", found " + std::string(DescribeJsonType(found)));
    }

    // Refuses members outside the allowed list, so a misspelt name is reported instead of being
    // silently ignored. It does not check that members are present; Require and the callers' own
    // contains tests do that.
    bool ExpectObject(const Json& json, const std::string& path, std::initializer_list<std::string_view> allowed) {
        if (!json.is_object()) {
            return FailType(path, "an object", json);
        }
        for (const auto& item : json.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                std::string known;
                for (const std::string_view name : allowed) {
                    known += known.empty() ? "" : ", ";
                    known += name;
                }
                return Fail(Member(path, item.key()), "unknown member (expected one of " + known + ")");
            }
        }
        return true;
    }

    bool ReadNumber(const Json& json, const std::string& path, float& out) {
        if (!json.is_number()) {
            return FailType(path, "a number", json);
        }
        const double value = json.get<double>();
        // Checked as a double before narrowing, so the cast to float cannot overflow. Below the
        // limit of 1e7 a float still holds each whole number exactly. On failure out keeps its old
        // value.
        if (!std::isfinite(value) || std::fabs(value) > 1e7) {
            return Fail(path, "the number " + DumpJson(json) + " is out of range");
        }
        out = static_cast<float>(value);
        return true;
    }

    bool ReadPositive(const Json& json, const std::string& path, float& out) {
        if (!ReadNumber(json, path, out)) {
            return false;
        }
        // Tested after the conversion to float: a value such as 1e-50 is above 0 in the file but
        // becomes 0 as a float, and is refused here. That way later code can rely on the stored
        // number being positive.
        return out > 0.0f || Fail(path, "must be above 0, found " + DumpJson(json));
    }

    // Both ends are allowed. As in ReadPositive, out has already been written when the range test
    // fails, so a caller must not use it after a false result.
    bool ReadFraction(const Json& json, const std::string& path, float& out) {
        if (!ReadNumber(json, path, out)) {
            return false;
        }
        return (out >= 0.0f && out <= 1.0f) || Fail(path, "must be between 0 and 1, found " + DumpJson(json));
    }

    bool ReadBool(const Json& json, const std::string& path, bool& out) {
        if (!json.is_boolean()) {
            return FailType(path, "true or false", json);
        }
        out = json.get<bool>();
        return true;
    }

    bool ReadVector(const Json& json, const std::string& path, Vector2& out) {
        // The size has to be settled before json[0] and json[1] are used, since indexing a const
        // array past its end is undefined in this JSON library.
        if (!json.is_array() || json.size() != 2) {
            return json.is_array() ? Fail(path, "expected [x, y], found an array of " + std::to_string(json.size()))
                                   : FailType(path, "[x, y]", json);
        }
        return ReadNumber(json[0], Index(path, 0), out.x) && ReadNumber(json[1], Index(path, 1), out.y);
    }

    // `loop`: the points go round (a polygon, a closed stroke), so a last point repeating the first
    // is only a way of writing the loop and is dropped.
    bool ReadPoints(const Json& json, const std::string& path, std::size_t minimum, bool loop,
                    std::vector<Vector2>& out) {
        if (!json.is_array()) {
            return FailType(path, "an array of [x, y] points", json);
        }
        out.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (!ReadVector(json[i], Index(path, i), out[i])) {
                return false;
            }
        }
        // Done before the counting below, so the minimum applies to the points that remain: a
        // "triangle" written as a, b, a shrinks to two points and is refused. A square written
        // with five points, the last equal to the first, is stored as four. An open stroke keeps
        // its last point, as it may well end where it began.
        if (loop && out.size() > 1 && out.back() == out.front()) {
            out.pop_back();
        }
        // Two equal neighbours would make an edge of length zero, which has no direction. Only the
        // last point can have been dropped, so i is still the point's number in the file.
        for (std::size_t i = 1; i < out.size(); ++i) {
            if (out[i] == out[i - 1]) {
                return Fail(Index(path, i), "repeats the point before it");
            }
        }
        if (out.size() < minimum) {
            return Fail(path, "needs at least " + std::to_string(minimum) + " distinct points, found " +
                                  std::to_string(out.size()));
        }
        return true;
    }

    // Reads either a literal colour or a "$name" reference into the sprite's palette. References
    // are looked up through slots_, so ReadSprite must have set that pointer and read the palette
    // before the first layer is reached.
    bool ReadColor(const Json& json, const std::string& path, PaintColor& out) {
        if (!json.is_string()) {
            return FailType(path, "a colour such as \"#f0a020\"", json);
        }
        const std::string& text = json.get_ref<const std::string&>();
        if (!text.empty() && text[0] == '$') {
            const std::string_view slot = std::string_view(text).substr(1);
            for (std::size_t i = 0; i < slots_->size(); ++i) {
                // Both the slot's position and its current colour are stored. The position stays
                // meaningful only while the sprite's slots_ keep their order. With slots body and
                // trim, "$trim" gives slot 1 and the colour of trim.
                if ((*slots_)[i].first == slot) {
                    out.slot = static_cast<int>(i);
                    out.color = (*slots_)[i].second;
                    return true;
                }
            }
            std::string known;
            for (const auto& [name, color] : *slots_) {
                known += known.empty() ? "" : ", ";
                known += '$';
                known += name;
            }
            return Fail(path, "the palette has no colour " + Quote(text) +
                                  (known.empty() ? std::string(" (it is empty)") : " (it has " + known + ")"));
        }
        const std::optional<Color> color = ParseHexColor(text);
        if (!color) {
            return Fail(path, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or \"$slot\", found " + Quote(text));
        }
        // -1 marks a colour that belongs to no palette slot.
        out.slot = -1;
        out.color = *color;
        return true;
    }

    // A string is a plain colour and an object is a gradient. The present flag is set before
    // anything is checked, which does no harm because a failure makes FromJson drop the whole
    // sprite.
    bool ReadFill(const Json& json, const std::string& path, SpriteFill& out) {
        out.present = true;
        if (json.is_string()) {
            out.gradient = false;
            return ReadColor(json, path, out.solid);
        }
        if (!json.is_object()) {
            return FailType(path, "a colour or a gradient object", json);
        }
        if (!ExpectObject(json, path, {"from", "to", "stops"})) {
            return false;
        }
        out.gradient = true;
        // All three members are confirmed before they are indexed below, since operator[] on a
        // const object with a missing key is undefined in this JSON library.
        for (const char* name : {"from", "to", "stops"}) {
            if (!json.contains(name)) {
                return Fail(Member(path, name), "a gradient needs from, to and stops; this one is missing");
            }
        }
        if (!ReadVector(json["from"], Member(path, "from"), out.from) ||
            !ReadVector(json["to"], Member(path, "to"), out.to)) {
            return false;
        }
        if (out.from == out.to) {
            return Fail(Member(path, "to"), "is the same point as from, so the gradient has no direction");
        }
        const Json& stops = json["stops"];
        const std::string stopsPath = Member(path, "stops");
        if (!stops.is_array()) {
            return FailType(stopsPath, "an array of stops", stops);
        }
        if (stops.size() < 2) {
            return Fail(stopsPath, "a gradient needs at least 2 stops, found " + std::to_string(stops.size()));
        }
        out.stops.resize(stops.size());
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const std::string stopPath = Index(stopsPath, i);
            const Json& stop = stops[i];
            if (!ExpectObject(stop, stopPath, {"offset", "color"})) {
                return false;
            }
            if (!stop.contains("color")) {
                return Fail(Member(stopPath, "color"), "a stop needs a colour; this one is missing");
            }
            if (!ReadColor(stop["color"], Member(stopPath, "color"), out.stops[i].color)) {
                return false;
            }
            // Stops without an offset are spread evenly: three of them get 0, 0.5 and 1. The check
            // for at least two stops keeps the divisor above zero. The even value is stored first
            // and then overwritten if the file gives an offset.
            out.stops[i].offset = static_cast<float>(i) / static_cast<float>(stops.size() - 1);
            if (stop.contains("offset") &&
                !ReadFraction(stop["offset"], Member(stopPath, "offset"), out.stops[i].offset)) {
                return false;
            }
            // Compares the final offsets, even ones included. In a list of four where the second
            // stop is written as 0.8 and the third has no offset, the third gets 2/3 and is
            // refused. Equal offsets pass.
            if (i > 0 && out.stops[i].offset < out.stops[i - 1].offset) {
                return Fail(Member(stopPath, "offset"), "is below the offset of the stop before it");
            }
        }
        return true;
    }

    bool ReadOutline(const Json& json, const std::string& path, SpriteOutline& out) {
        if (!ExpectObject(json, path, {"color", "width"})) {
            return false;
        }
        for (const char* name : {"color", "width"}) {
            if (!json.contains(name)) {
                return Fail(Member(path, name), "an outline needs a colour and a width; this one is missing");
            }
        }
        out.present = true;
        return ReadColor(json["color"], Member(path, "color"), out.color) &&
               ReadPositive(json["width"], Member(path, "width"), out.width);
    }

    // Tests presence only. It has to come before the ReadXxx calls in the chains of ReadLayer,
    // because those index the member directly without asking whether it exists.
    bool Require(const Json& json, const std::string& path, const char* name, std::string_view kind) {
        return json.contains(name) ||
               Fail(Member(path, name), "a " + std::string(kind) + " layer needs it; this one is missing");
    }

    // Sets the kind, then runs a chain of && whose order matters: unknown members first, then
    // required ones, then the values. The first false ends the chain and leaves its problem in the
    // reader, so just one error is reported. Clipping and ids are handled afterwards by
    // ReadIdAndClip, though both names have to be in the allowed lists here.
    bool ReadLayer(const Json& json, const std::string& path, SpriteLayer& layer) {
        if (!json.is_object()) {
            return FailType(path, "a layer object", json);
        }
        if (!json.contains("type")) {
            return Fail(Member(path, "type"), "a layer needs a type (polygon, rect, circle, ring or stroke)");
        }
        const Json& type = json["type"];
        const std::string typePath = Member(path, "type");
        if (!type.is_string()) {
            return FailType(typePath, "a layer type", type);
        }
        // A reference into the JSON document, valid for the whole call because the document
        // outlives the reader's work on it.
        const std::string& kind = type.get_ref<const std::string&>();
        if (kind == "polygon") {
            layer.kind = ShapeKind::Polygon;
            return ExpectObject(json, path, {"type", "id", "clip", "points", "holes", "fill", "outline", "opacity"}) &&
                   Require(json, path, "points", kind) && ReadPaint(json, path, layer, kind) &&
                   ReadPolygon(json, path, layer);
        }
        if (kind == "rect") {
            layer.kind = ShapeKind::Rect;
            return ExpectObject(json, path, {"type", "id", "clip", "rect", "radius", "fill", "outline", "opacity"}) &&
                   Require(json, path, "rect", kind) && ReadRect(json, path, layer) &&
                   ReadPaint(json, path, layer, kind);
        }
        if (kind == "circle") {
            layer.kind = ShapeKind::Circle;
            return ExpectObject(json, path, {"type", "id", "clip", "center", "radius", "fill", "outline", "opacity"}) &&
                   Require(json, path, "center", kind) && Require(json, path, "radius", kind) &&
                   ReadVector(json["center"], Member(path, "center"), layer.center) &&
                   ReadPositive(json["radius"], Member(path, "radius"), layer.radius) &&
                   ReadPaint(json, path, layer, kind);
        }
        if (kind == "ring") {
            layer.kind = ShapeKind::Ring;
            return ExpectObject(json, path,
                                {"type", "id", "clip", "center", "inner", "outer", "start", "end", "fill", "outline",
                                 "opacity"}) &&
                   Require(json, path, "center", kind) && Require(json, path, "inner", kind) &&
                   Require(json, path, "outer", kind) && ReadRing(json, path, layer) &&
                   ReadPaint(json, path, layer, kind);
        }
        // A stroke is painted by its fill alone: outline is not an allowed member, so fill is
        // required here instead of being left to the either-or test in ReadPaint.
        if (kind == "stroke") {
            layer.kind = ShapeKind::Stroke;
            return ExpectObject(json, path,
                                {"type", "id", "clip", "points", "width", "closed", "cap", "fill", "opacity"}) &&
                   Require(json, path, "points", kind) && Require(json, path, "width", kind) &&
                   Require(json, path, "fill", kind) && ReadStroke(json, path, layer) &&
                   ReadPaint(json, path, layer, kind);
        }
        return Fail(typePath,
                    "unknown layer type " + Quote(kind) + " (expected polygon, rect, circle, ring or stroke)");
    }

    // Members that are absent leave the layer's defaults in place. The last test refuses a layer
    // with neither fill nor outline, which would have nothing to draw.
    bool ReadPaint(const Json& json, const std::string& path, SpriteLayer& layer, std::string_view kind) {
        if (json.contains("fill") && !ReadFill(json["fill"], Member(path, "fill"), layer.fill)) {
            return false;
        }
        if (json.contains("outline") && !ReadOutline(json["outline"], Member(path, "outline"), layer.outline)) {
            return false;
        }
        if (json.contains("opacity") && !ReadFraction(json["opacity"], Member(path, "opacity"), layer.opacity)) {
            return false;
        }
        if (!layer.fill.present && !layer.outline.present) {
            return Fail(path, "a " + std::string(kind) + " layer needs a fill, an outline or both");
        }
        return true;
    }

    // A loop of the file's points that is simple and has an area; `what` names it in errors.
    bool CheckLoop(const std::vector<Vector2>& points, const std::string& path, std::string_view what) {
        const std::span<const Vector2> loop(points);
        // The points are passed as a list holding a single loop, so a meeting found here is the
        // loop touching or crossing itself. This comes before the area test, because the signed
        // area of a loop that crosses itself can cancel out and says little about its shape.
        if (const std::optional<EdgeMeeting> meeting = FindMeetingEdges({&loop, 1})) {
            return Fail(path, "not a simple polygon: the edge " + EdgeName(meeting->edgeA, points.size()) +
                                  " meets the edge " + EdgeName(meeting->edgeB, points.size()));
        }
        const double area = 0.5 * TwiceSignedArea(points);
        const Rect box = PointsBounds(points);
        // The limit scales with the bounding box, so thin slivers are caught in large shapes too:
        // in a box of 100 by 50 an area up to 0.005 counts as none. Boxes smaller than 1 square
        // unit use a fixed limit of 1e-6.
        if (std::fabs(area) <= 1e-6 * std::max(1.0, static_cast<double>(box.width) * box.height)) {
            return Fail(path, "the " + std::string(what) + " has no area");
        }
        return true;
    }

    // Edge n runs from point n to the next one, and the remainder wraps the last edge round to the
    // start: edge 3 of 4 is "from point 3 to 0".
    static std::string EdgeName(std::size_t edge, std::size_t count) {
        return "from point " + std::to_string(edge) + " to " + std::to_string((edge + 1) % count);
    }

    // Reads the outer loop, then the holes, gives them opposite directions and splits the result
    // into triangles. ReadHoles compares against layer.points, so the outer loop must be read and
    // checked first.
    bool ReadPolygon(const Json& json, const std::string& path, SpriteLayer& layer) {
        const std::string pointsPath = Member(path, "points");
        if (!ReadPoints(json["points"], pointsPath, 3, true, layer.points) ||
            !CheckLoop(layer.points, pointsPath, "polygon")) {
            return false;
        }
        if (json.contains("holes") && !ReadHoles(json["holes"], Member(path, "holes"), layer)) {
            return false;
        }
        // Checked as written, so that errors number the points as the file does; turned after.
        if (TwiceSignedArea(layer.points) < 0.0) {
            std::reverse(layer.points.begin(), layer.points.end());
        }
        // Holes turn the opposite way to the outer loop: a hole with a signed area above zero is
        // reversed to make it negative. Its points stay the same; only their order changes.
        for (std::vector<Vector2>& hole : layer.holes) {
            if (TwiceSignedArea(hole) > 0.0) {
                std::reverse(hole.begin(), hole.end());
            }
        }
        // Comes after both reversals, because the triangles are made from the points in their
        // final order. Changing that order later would leave layer.triangles out of step with
        // layer.points and layer.holes.
        return Triangulate(layer.points, layer.holes, layer.triangles) ||
               Fail(pointsPath, "the polygon could not be split into triangles");
    }

    bool ReadHoles(const Json& json, const std::string& path, SpriteLayer& layer) {
        if (!json.is_array()) {
            return FailType(path, "an array of holes, each an array of [x, y] points", json);
        }
        std::vector<std::vector<Vector2>>& holes = layer.holes;
        holes.resize(json.size());
        for (std::size_t i = 0; i < holes.size(); ++i) {
            const std::string holePath = Index(path, i);
            if (!ReadPoints(json[i], holePath, 3, true, holes[i]) || !CheckLoop(holes[i], holePath, "hole")) {
                return false;
            }
        }
        // Loop 0 is the polygon and loop i + 1 is holes[i], hence the "- 1" when a loop number is
        // turned back into a hole. A meeting of loops 0 and 2 is reported for holes[1]. The code
        // relies on loopB being the higher of the two, since loop 0 would wrap round when 1 is
        // taken off. The spans only view the points, so the vectors must not be resized while they
        // are in use.
        std::vector<std::span<const Vector2>> loops{layer.points};
        loops.insert(loops.end(), holes.begin(), holes.end());
        // Each loop is simple by now, so edges that meet belong to two of them.
        if (const std::optional<EdgeMeeting> meeting = FindMeetingEdges(loops)) {
            const std::size_t hole = meeting->loopB - 1;
            const std::string its = "its edge " + EdgeName(meeting->edgeB, holes[hole].size());
            if (meeting->loopA == 0) {
                return Fail(Index(path, hole), "the hole reaches the polygon's outline: " + its + " meets the edge " +
                                                   EdgeName(meeting->edgeA, layer.points.size()) + " of points");
            }
            const std::size_t other = meeting->loopA - 1;
            return Fail(Index(path, hole), "overlaps holes[" + std::to_string(other) + "]: " + its +
                                               " meets that hole's edge " +
                                               EdgeName(meeting->edgeA, holes[other].size()));
        }
        // No edges meet, so a hole lies wholly inside or wholly outside whatever holds one of its points.
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (!PointInPolygon(holes[i].front(), layer.points)) {
                return Fail(Index(path, i), "the hole lies outside the polygon");
            }
            // Each pair of holes comes up once, with j below i, so containment has to be tested in
            // both directions here: the smaller hole may be either of the two.
            for (std::size_t j = 0; j < i; ++j) {
                if (PointInPolygon(holes[i].front(), holes[j])) {
                    return Fail(Index(path, i), "lies inside holes[" + std::to_string(j) + "]");
                }
                if (PointInPolygon(holes[j].front(), holes[i])) {
                    return Fail(Index(path, i), "holes[" + std::to_string(j) + "] lies inside it");
                }
            }
        }
        return true;
    }

    bool ReadRect(const Json& json, const std::string& path, SpriteLayer& layer) {
        const Json& rect = json["rect"];
        const std::string rectPath = Member(path, "rect");
        if (!rect.is_array() || rect.size() != 4) {
            return rect.is_array() ? Fail(rectPath, "expected [x, y, width, height], found an array of " +
                                                        std::to_string(rect.size()))
                                   : FailType(rectPath, "[x, y, width, height]", rect);
        }
        // The position may be negative or zero; only width and height must be above 0. Corner
        // clamping below depends on that, as it takes half of the shorter side as the largest
        // radius.
        if (!ReadNumber(rect[0], Index(rectPath, 0), layer.rect.x) ||
            !ReadNumber(rect[1], Index(rectPath, 1), layer.rect.y) ||
            !ReadPositive(rect[2], Index(rectPath, 2), layer.rect.width) ||
            !ReadPositive(rect[3], Index(rectPath, 3), layer.rect.height)) {
            return false;
        }
        // Without a radius the layer keeps its default. A radius of 8 on a rect of 40 by 10 is cut
        // to 5, half the shorter side, while on a rect of 40 by 20 it stays 8.
        if (json.contains("radius")) {
            const std::string radiusPath = Member(path, "radius");
            if (!ReadNumber(json["radius"], radiusPath, layer.cornerRadius)) {
                return false;
            }
            if (layer.cornerRadius < 0.0f) {
                return Fail(radiusPath, "must not be negative, found " + DumpJson(json["radius"]));
            }
            // A radius past half the shorter side would make the corners overlap: the rect
            // becomes a capsule, which is what such a radius means.
            layer.cornerRadius = std::min(layer.cornerRadius, 0.5f * std::min(layer.rect.width, layer.rect.height));
        }
        return true;
    }

    // The outer radius is stored in layer.radius, the same field a circle uses, so LayerBounds can
    // treat the two alike. An inner radius of 0 is allowed; one equal to outer is not, as the band
    // would have no width.
    bool ReadRing(const Json& json, const std::string& path, SpriteLayer& layer) {
        if (!ReadVector(json["center"], Member(path, "center"), layer.center) ||
            !ReadNumber(json["inner"], Member(path, "inner"), layer.innerRadius) ||
            !ReadPositive(json["outer"], Member(path, "outer"), layer.radius)) {
            return false;
        }
        if (layer.innerRadius < 0.0f || layer.innerRadius >= layer.radius) {
            return Fail(Member(path, "inner"), "must be at least 0 and below outer (" + DumpJson(json["outer"]) +
                                                   "), found " + DumpJson(json["inner"]));
        }
        // These defaults let a lone end angle work: with only "end": 90 the arc runs from 0 to 90.
        layer.startAngle = 0.0f;
        layer.endAngle = 360.0f;
        if (json.contains("start") && !ReadNumber(json["start"], Member(path, "start"), layer.startAngle)) {
            return false;
        }
        if (json.contains("end") && !ReadNumber(json["end"], Member(path, "end"), layer.endAngle)) {
            return false;
        }
        if (!json.contains("start") && !json.contains("end")) {
            layer.fullRing = true;
            return true;
        }
        // A lone start angle means a whole turn from there: start 90 gives end 450.
        if (!json.contains("end")) {
            layer.endAngle = layer.startAngle + 360.0f;
        }
        // The sweep is the plain distance between the two numbers, in either direction, and angles
        // are not wrapped. Start 90 with end 0 turns by 90, and start 300 with end 60 turns by
        // 240, not 120; an arc of 120 over the zero mark is written as 300 to 420.
        const float sweep = std::fabs(layer.endAngle - layer.startAngle);
        if (sweep == 0.0f || sweep > 360.0f) {
            // Blames a member that the file contains: end if it was written, otherwise start.
            return Fail(Member(path, json.contains("end") ? "end" : "start"),
                        "an arc turns by more than 0 and at most 360 degrees; this one turns by " +
                            std::to_string(static_cast<int>(std::lround(sweep))));
        }
        layer.fullRing = sweep >= 360.0f;
        return true;
    }

    bool ReadStroke(const Json& json, const std::string& path, SpriteLayer& layer) {
        // Read before the points, because it decides how they are read: a closed stroke needs
        // three distinct points and drops a repeated last one, an open stroke needs two and keeps
        // it.
        if (json.contains("closed") && !ReadBool(json["closed"], Member(path, "closed"), layer.closed)) {
            return false;
        }
        if (!ReadPoints(json["points"], Member(path, "points"), layer.closed ? 3 : 2, layer.closed, layer.points) ||
            !ReadPositive(json["width"], Member(path, "width"), layer.width)) {
            return false;
        }
        if (json.contains("cap")) {
            const Json& cap = json["cap"];
            const std::string capPath = Member(path, "cap");
            // get would throw for a value that is not a string, so such a cap leaves the name
            // empty, matches none of the three branches and ends in the else, which then picks the
            // right message by type.
            const std::string name = cap.is_string() ? cap.get<std::string>() : std::string();
            if (name == "butt") {
                layer.cap = StrokeCap::Butt;
            } else if (name == "square") {
                layer.cap = StrokeCap::Square;
            } else if (name == "round") {
                layer.cap = StrokeCap::Round;
            } else {
                return cap.is_string()
                           ? Fail(capPath, "unknown cap " + Quote(name) + " (expected butt, square or round)")
                           : FailType(capPath, "\"butt\", \"square\" or \"round\"", cap);
            }
        }
        return true;
    }

    // Shared by a sprite's own palette and by Palette::FromJson. Values must be literal hex
    // colours; a "$name" is refused here, so palette entries cannot refer to each other. Entries
    // are appended in file order, which the ordered JSON type preserves, and that order gives
    // ReadColor its slot numbers. On failure the entries read so far remain in out.
    bool ReadPaletteObject(const Json& json, const std::string& path, std::vector<std::pair<std::string, Color>>& out) {
        if (!json.is_object()) {
            return FailType(path, "an object of named colours", json);
        }
        for (const auto& item : json.items()) {
            const std::string itemPath = Member(path, item.key());
            if (item.key().empty()) {
                return Fail(itemPath, "a palette colour needs a name");
            }
            if (!item.value().is_string()) {
                return FailType(itemPath, "a colour such as \"#f0a020\"", item.value());
            }
            const std::string& text = item.value().get_ref<const std::string&>();
            const std::optional<Color> color = ParseHexColor(text);
            if (!color) {
                return Fail(itemPath, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + Quote(text));
            }
            out.emplace_back(item.key(), *color);
        }
        return true;
    }

    // Fills the sprite in a fixed order whatever the order in the file: the palette before the
    // layers, because layer colours look up slots, and the bounds last, because they need the
    // clipped shapes. An empty array of layers is accepted and leaves the bounds at the sprite's
    // size.
    bool ReadSprite(const Json& json, const std::string& path, VectorSprite& sprite) {
        if (!ExpectObject(json, path, {"size", "pivot", "palette", "layers"})) {
            return false;
        }
        // Points into the sprite being filled, so that sprite must stay where it is until reading
        // ends. The list is still empty now; ReadColor sees the palette through this pointer once
        // it has been read.
        slots_ = &sprite.slots_;
        if (!json.contains("size")) {
            return Fail(Member(path, "size"), "a sprite needs a size [width, height]; this one is missing");
        }
        const std::string sizePath = Member(path, "size");
        if (!ReadVector(json["size"], sizePath, sprite.size_)) {
            return false;
        }
        if (!(sprite.size_.x > 0.0f && sprite.size_.y > 0.0f)) {
            return Fail(sizePath, "width and height must be above 0, found " + DumpJson(json["size"]));
        }
        if (json.contains("pivot") && !ReadVector(json["pivot"], Member(path, "pivot"), sprite.pivot_)) {
            return false;
        }
        if (json.contains("palette") && !ReadPaletteObject(json["palette"], Member(path, "palette"), sprite.slots_)) {
            return false;
        }
        if (!json.contains("layers")) {
            return Fail(Member(path, "layers"), "a sprite needs layers; this one is missing");
        }
        const Json& layers = json["layers"];
        const std::string layersPath = Member(path, "layers");
        if (!layers.is_array()) {
            return FailType(layersPath, "an array of layers", layers);
        }
        // Both vectors get their final size here, so references to single layers and clips stay
        // valid throughout the loop.
        sprite.layers_.resize(layers.size());
        clips_.clear();
        clips_.resize(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string layerPath = Index(layersPath, i);
            // Each layer is read and clipped before the next one starts. A later layer that clips
            // to this one therefore finds it in its finished form.
            if (!ReadLayer(layers[i], layerPath, sprite.layers_[i]) || !ReadIdAndClip(layers, i, layerPath, sprite)) {
                return false;
            }
        }
        sprite.MeasureBounds();
        return true;
    }

    bool ReadName(const Json& json, const std::string& path, std::string& out) {
        if (!json.is_string()) {
            return FailType(path, "a name", json);
        }
        out = json.get<std::string>();
        return !out.empty() || Fail(path, "must not be empty");
    }

    bool ReadIdAndClip(const Json& layers, std::size_t index, const std::string& path, VectorSprite& sprite) {
        const Json& json = layers[index];
        SpriteLayer& layer = sprite.layers_[index];
        if (json.contains("id")) {
            const std::string idPath = Member(path, "id");
            if (!ReadName(json["id"], idPath, layer.id)) {
                return false;
            }
            // Layers without an id hold an empty string, and ReadName refuses empty names, so they
            // cannot be mistaken for a duplicate. This check makes ids unique, and the search for
            // a clip target below depends on it.
            for (std::size_t j = 0; j < index; ++j) {
                if (sprite.layers_[j].id == layer.id) {
                    return Fail(idPath,
                                "the id " + Quote(layer.id) + " is already taken by layers[" + std::to_string(j) + "]");
                }
            }
        }
        if (!json.contains("clip")) {
            return true;
        }
        const std::string clipPath = Member(path, "clip");
        std::string name;
        if (!ReadName(json["clip"], clipPath, name)) {
            return false;
        }
        // Cannot trigger for a layer without an id, since name is not empty here.
        if (name == layer.id) {
            return Fail(clipPath, "a layer cannot be clipped to itself");
        }
        // The layer's own index stands for "not found", as the search covers only smaller ones.
        std::size_t target = index;
        for (std::size_t j = 0; j < index; ++j) {
            if (sprite.layers_[j].id == name) {
                target = j;
            }
        }
        if (target == index) {
            // Later layers have not been read yet, so this looks into the raw JSON and must test
            // each type itself. It runs only to give a clearer message when the name exists but
            // comes too late in the drawing order.
            for (std::size_t j = index + 1; j < layers.size(); ++j) {
                if (layers[j].is_object() && layers[j].contains("id") && layers[j]["id"] == name) {
                    return Fail(clipPath, "names layers[" + std::to_string(j) +
                                              "], which is drawn later; a layer is clipped to one drawn before it");
                }
            }
            std::string known;
            for (std::size_t j = 0; j < index; ++j) {
                if (!sprite.layers_[j].id.empty()) {
                    known += known.empty() ? "" : ", ";
                    known += sprite.layers_[j].id;
                }
            }
            return Fail(clipPath,
                        "no earlier layer has the id " + Quote(name) +
                            (known.empty() ? std::string(" (none has an id)") : " (ids so far: " + known + ")"));
        }
        // Clipping turns the shape into bare triangles, which no longer carry the edge that an
        // outline would follow.
        if (layer.outline.present) {
            return Fail(Member(path, "outline"),
                        "a clipped layer cannot have an outline; draw the outline as a layer of its own");
        }
        ClipLayer(sprite, layer, target);
        return true;
    }

    // Cuts the layer's shape down to where layer `target` covers, at the tolerance a curve cut
    // for good is given; the layer becomes a mesh and keeps its paint.
    void ClipLayer(const VectorSprite& sprite, SpriteLayer& layer, std::size_t target) {
        const float tolerance = sprite.FlattenTolerance();
        std::optional<PolygonClip>& clip = clips_[target];
        // The target's clip shape is built on first use and kept, so several layers clipped to one
        // target tessellate it once. Keeping it is sound because the target comes earlier and is
        // not changed again. The target is taken as it stands now: if it was clipped itself, what
        // counts is its cut-down mesh.
        if (!clip) {
            TriangleMesh shape;
            TessellateShape(sprite.layers_[target], tolerance, shape.positions, shape.triangles);
            clip.emplace(shape);
        }
        TriangleMesh subject;
        // The layer must be tessellated before its fields are overwritten below, since its kind,
        // points and holes describe the shape being cut.
        TessellateShape(layer, tolerance, subject.positions, subject.triangles);
        TriangleMesh clipped = clip->Clip(subject);
        // From here on points holds the mesh's vertices, not a loop, and triangles belongs to
        // them; the two must be replaced together. The holes are dropped because the mesh already
        // leaves them open. Both vectors may come back empty, which LayerBounds and MeasureBounds
        // allow for.
        layer.kind = ShapeKind::Mesh;
        layer.points = std::move(clipped.positions);
        layer.triangles = std::move(clipped.triangles);
        layer.holes.clear();
    }

private:
    // Only a view: the caller's string must live as long as the reader, since Error still reads it
    // after a failure.
    std::string_view file_;
    std::string failPath_;
    std::string problem_;
    // Null until ReadSprite sets it. Palette::FromJson does not set it, which works because
    // ReadPaletteObject parses its colours without going through ReadColor.
    std::vector<std::pair<std::string, Color>>* slots_ = nullptr;
    // Per layer, its shape made ready for clipping once another layer has been clipped to it.
    std::vector<std::optional<PolygonClip>> clips_;
};

// On failure the colours read so far are thrown away and error is filled; on success error is left
// untouched. The path is where the palette sits in a larger document and is put in front of the
// member names in messages.
std::optional<Palette> Palette::FromJson(const Json& json, std::string_view file, std::string_view path,
                                         std::string& error) {
    SpriteReader reader(file);
    Palette palette;
    if (!reader.ReadPaletteObject(json, std::string(path), palette.colors)) {
        error = reader.Error();
        return std::nullopt;
    }
    return palette;
}

// Reads into a local sprite and moves it into the result only after everything has passed, so a
// caller gets either a finished sprite or an error, not a half-read one. The move comes after the
// reader's last use of its pointer to the sprite's slots.
SpriteLoadResult VectorSprite::FromJson(const Json& json, std::string_view file, std::string_view path) {
    SpriteLoadResult result;
    SpriteReader reader(file);
    try {
        VectorSprite sprite;
        if (!reader.ReadSprite(json, std::string(path), sprite)) {
            result.error = reader.Error();
            return result;
        }
        result.sprite = std::move(sprite);
    } catch (const std::exception& exception) {
        // Only running out of memory gets here; loading still reports instead of throwing.
        result.error = std::string(file) + ": " + exception.what();
    }
    return result;
}

// A syntax error is reported with the file name in front, in the same style as
// SpriteReader::Error. The parsed document lives until FromJson has returned, which covers the
// references the reader takes into it.
SpriteLoadResult VectorSprite::FromText(std::string_view text, std::string_view file) {
    std::string error;
    const std::optional<Json> json = ParseJson(text, error);
    if (!json) {
        SpriteLoadResult result;
        result.error = std::string(file) + ": " + error;
        return result;
    }
    return FromJson(*json, file);
}

// Reports a file that cannot be opened through the result, in the same form as a parse error, so
// callers have one place to look.
SpriteLoadResult VectorSprite::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SpriteLoadResult result;
        result.error = file.string() + ": the file cannot be read";
        return result;
    }
    std::ostringstream text;
    // An empty file copies nothing and sets only the stream's fail flag; str() then gives an empty
    // text, and it is left to ParseJson to judge it.
    text << in.rdbuf();
    SpriteLoadResult result = FromText(text.str(), file.string());
    if (result.sprite) {
        // Only sprites loaded from a file of their own are named here, by the file name without
        // folder and extension: "guns/rifle.json" gives "rifle". After a failure there is no
        // sprite to name, hence the test.
        result.sprite->SetName(file.stem().string());
    }
    return result;
}

}  // namespace engine
