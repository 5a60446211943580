// Vector sprite files: what a good file reads as, that every broken file is refused with the
// file, the JSON path and the problem, and that the sprites the game ships all load.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/SpriteLibrary.h"
#include "engine/VectorSprite.h"

using namespace engine;

namespace {

// Feeds sprite documents, mostly inline JSON, to the loaders and checks either the parsed layers
// or the error text that comes back. Single documents go through Parse, while the folder tests put
// files on disk and read them through a SpriteLibrary. Clipping and broken files are driven by
// tables, and a new case there is a new row. Clipped shapes are judged by the area of their
// triangles, with an allowance taken from the sprite's own flattening tolerance. The path below
// climbs from tests/engine/ to the project root, so it depends on where this source sits.
const std::filesystem::path kContentSprites =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "sprites";

// The fixed name "test.json" is what error messages start with, and the table of broken sprites is
// checked against exactly that prefix.
SpriteLoadResult Parse(const std::string& text) { return VectorSprite::FromText(text, "test.json"); }

// Writes one file for the library tests. The stream is a temporary, so it is flushed and closed by
// the end of its statement, and a Load that follows sees the full text.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Puts one layer each of rect, ring and stroke in a single document and leaves out optional
// members such as the pivot and the stop offsets, so that the defaults are checked along with the
// values given.
TEST(VectorSpriteTest, ReadsShapesPaintsAndDefaults) {
    const SpriteLoadResult result = Parse(R"({
        "size": [200, 100],
        "palette": {"body": "#102030"},
        "layers": [
            {"type": "rect", "rect": [0, 0, 200, 100], "radius": 80, "fill": "$body"},
            {"type": "ring", "center": [50, 50], "inner": 10, "outer": 20, "start": 30, "end": 120,
             "fill": {"from": [0, 0], "to": [100, 0], "stops": [{"color": "#ff0000"}, {"color": "#00ff00"},
                                                                {"color": "#0000ff80"}]},
             "outline": {"color": "#ffffff", "width": 2}, "opacity": 0.5},
            {"type": "stroke", "points": [[0, 0], [10, 0]], "width": 3, "cap": "round", "fill": "#000000"}
        ]})");
    // The assertion ends the test on a failed parse, which keeps the dereference of the sprite
    // below from running without one.
    ASSERT_TRUE(result.Ok()) << result.error;
    const VectorSprite& sprite = *result.sprite;
    EXPECT_EQ(sprite.Size(), Vector2(200, 100));
    // The document gives no pivot, so this is the default. It is a fraction of the size, and the
    // pivot point is that fraction scaled up: 0.5 of 200 by 100 gives (100, 50).
    EXPECT_EQ(sprite.Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite.PivotPoint(), Vector2(100, 50));
    ASSERT_EQ(sprite.Layers().size(), 3u);

    const SpriteLayer& rect = sprite.Layers()[0];
    // The file asks for 80, but the shorter side is 100, so the radius is held at 100 / 2 = 50.
    EXPECT_FLOAT_EQ(rect.cornerRadius, 50.0f) << "a radius past half the shorter side makes a capsule";
    // A "$body" fill is kept as an index into the palette slots, not just as a finished colour.
    // The palette has one entry, so its index is 0, and the colour itself sits in the second half
    // of that slot.
    EXPECT_EQ(rect.fill.solid.slot, 0);
    EXPECT_EQ(sprite.Slots()[0].second, Color::FromHex(0x102030));

    const SpriteLayer& ring = sprite.Layers()[1];
    // The arc runs from 30 to 120 degrees, a sweep of 90, so the ring must not be taken for a
    // closed one.
    EXPECT_FALSE(ring.fullRing);
    ASSERT_EQ(ring.fill.stops.size(), 3u);
    // Three stops without offsets land on 0, 0.5 and 1, so the middle one shows the spacing.
    EXPECT_FLOAT_EQ(ring.fill.stops[1].offset, 0.5f) << "stops without offsets are spread evenly";
    // The third stop is written with eight digits, and the last pair is the alpha: 0x80 is 128 out
    // of 255.
    EXPECT_FLOAT_EQ(ring.fill.stops[2].color.color.a, 128.0f / 255.0f);
    EXPECT_TRUE(ring.outline.present);
    EXPECT_FLOAT_EQ(ring.opacity, 0.5f);

    // The stroke runs along y = 0 from x = 0 with a half width of 1.5. Its round cap therefore
    // reaches about -1.5 on both axes, which is what makes the bounds below start under zero.
    EXPECT_EQ(sprite.Layers()[2].cap, StrokeCap::Round);
    // Bounds take in what reaches past the size: the stroke's cap below and left of the origin.
    EXPECT_LT(sprite.Bounds().x, 0.0f);
    EXPECT_LT(sprite.Bounds().y, 0.0f);
}

// Checks the clean-up a polygon gets while it is read: winding, the closing point and the
// triangles. An L is used because a concave shape cannot be cut correctly by simply fanning out
// from an arbitrary corner.
TEST(VectorSpriteTest, PolygonsAreMadeCounterClockwiseAndClipped) {
    // Clockwise, concave (an L), and closed by repeating the first point.
    const SpriteLoadResult result = Parse(R"({"size": [10, 10], "layers": [{"type": "polygon", "fill": "#ffffff",
        "points": [[0, 0], [0, 10], [4, 10], [4, 4], [10, 4], [10, 0], [0, 0]]}]})");
    ASSERT_TRUE(result.Ok()) << result.error;
    const SpriteLayer& layer = result.sprite->Layers()[0];
    // Seven points go in and the last equals the first, so six remain. Keeping the repeat would
    // leave an edge of zero length and upset the triangle count below.
    ASSERT_EQ(layer.points.size(), 6u) << "the closing repeat is dropped";
    // Shoelace sum, which comes to twice the signed area. In the order the file gives, this L of
    // area 64 sums to -128. Read in the reversed order it sums to +128, so the sign alone tells
    // whether the winding was turned round.
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < layer.points.size(); ++i) {
        const Vector2 a = layer.points[i];
        // The modulo pairs the last corner with the first, so the closing edge is part of the sum.
        const Vector2 b = layer.points[(i + 1) % layer.points.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(twiceArea, 0.0);
    // A simple polygon of n corners splits into n - 2 triangles, and each takes three indices: 6
    // corners give 4 triangles and 12 indices.
    EXPECT_EQ(layer.triangles.size(), 4u * 3u) << "six corners make four triangles";
}

// Adds up the triangles of a layer, whose indices come in threes and point into its points. Each
// area is taken without sign, so winding cannot cancel anything, but triangles that overlap are
// counted twice and push the sum above the covered area. A layer with no triangles gives 0.
double MeshArea(const SpriteLayer& layer) {
    double area = 0.0;
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap to a huge number
    // for an empty list.
    for (std::size_t i = 0; i + 2 < layer.triangles.size(); i += 3) {
        const Vector2 a = layer.points[layer.triangles[i]];
        const Vector2 b = layer.points[layer.triangles[i + 1]];
        const Vector2 c = layer.points[layer.triangles[i + 2]];
        // Coordinates are widened to double before they are subtracted, so float rounding does not
        // eat into the narrow margins the callers allow.
        area += 0.5 * std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
    }
    return area;
}

// Kept in double because the expected areas are compared with a relative margin of one in a
// million, which a float constant would use up a good part of.
constexpr double kPiExact = 3.14159265358979323846;

// One clipping scene with its exact result worked out by geometry. The layers are bare JSON
// objects joined by commas, and the test puts the document with its 100 by 100 size around them.
struct ClipCase {
    const char* name;
    const char* layers;  // the last one is clipped
    double area;         // of the last layer once clipped
    // Sets how much area may be missing, since cutting curves into straight pieces costs a sliver
    // along them. It is 0 where the result has straight edges or is empty, and the area must then
    // match almost exactly.
    double curves;       // the length of the curved part of its edge
};

// The numbers come from what survives the clip. The dot on the edge has radius 10 and is centred
// on x = 50, where the body ends, so half remains: an area of 50 pi and a curve of 10 pi. The
// crack runs from 0 to 100 but the body spans 20 to 80, leaving 60 by 4. In the chained clip, the
// right half of the circle is halved again, giving a quarter. The window has opacity 0 and still
// clips, leaving 10 to 30 on both axes.
const ClipCase kClipCases[] = {
    {"a square clipped to a circle", R"(
        {"type": "circle", "id": "body", "center": [50, 50], "radius": 30, "fill": "#000000"},
        {"type": "rect", "rect": [0, 0, 100, 100], "clip": "body", "fill": "#ffffff"})",
     kPiExact * 900.0, 2.0 * kPiExact * 30.0},
    {"a pattern wholly outside", R"(
        {"type": "circle", "id": "body", "center": [30, 30], "radius": 10, "fill": "#000000"},
        {"type": "circle", "center": [90, 90], "radius": 5, "clip": "body", "fill": "#ffffff"})",
     0.0, 0.0},
    {"a pattern wholly inside", R"(
        {"type": "circle", "id": "body", "center": [50, 50], "radius": 30, "fill": "#000000"},
        {"type": "rect", "rect": [45, 45, 10, 10], "clip": "body", "fill": "#ffffff"})",
     100.0, 0.0},
    {"a dot on the body's edge", R"(
        {"type": "rect", "id": "body", "rect": [0, 0, 50, 100], "fill": "#000000"},
        {"type": "circle", "center": [50, 50], "radius": 10, "clip": "body", "fill": "#ffffff"})",
     0.5 * kPiExact * 100.0, kPiExact * 10.0},
    {"a body with a hole", R"(
        {"type": "polygon", "id": "body", "points": [[0, 0], [100, 0], [100, 100], [0, 100]],
         "holes": [[[30, 30], [70, 30], [70, 70], [30, 70]]], "fill": "#000000"},
        {"type": "rect", "rect": [0, 0, 100, 100], "clip": "body", "fill": "#ffffff"})",
     100.0 * 100.0 - 40.0 * 40.0, 0.0},
    {"a stroke's area", R"(
        {"type": "stroke", "id": "rib", "points": [[10, 50], [90, 50]], "width": 6, "fill": "#000000"},
        {"type": "rect", "rect": [0, 0, 100, 100], "clip": "rib", "fill": "#ffffff"})",
     80.0 * 6.0, 0.0},
    {"a ring's area", R"(
        {"type": "ring", "id": "band", "center": [50, 50], "inner": 20, "outer": 30, "fill": "#000000"},
        {"type": "rect", "rect": [0, 0, 100, 100], "clip": "band", "fill": "#ffffff"})",
     kPiExact*(900.0 - 400.0), 2.0 * kPiExact*(30.0 + 20.0)},
    {"a crack stroke across a rounded body", R"(
        {"type": "rect", "id": "body", "rect": [20, 0, 60, 100], "radius": 10, "fill": "#000000"},
        {"type": "stroke", "points": [[0, 50], [100, 50]], "width": 4, "clip": "body", "fill": "#ffffff"})",
     60.0 * 4.0, 0.0},
    {"a layer clipped to a clipped layer", R"(
        {"type": "circle", "id": "body", "center": [50, 50], "radius": 30, "fill": "#000000"},
        {"type": "rect", "id": "right", "rect": [50, 0, 50, 100], "clip": "body", "fill": "#ffffff"},
        {"type": "rect", "rect": [0, 50, 100, 50], "clip": "right", "fill": "#ffffff"})",
     0.25 * kPiExact * 900.0, 0.5 * kPiExact * 30.0},
    {"a clip shape that is not drawn itself", R"(
        {"type": "rect", "id": "window", "rect": [0, 0, 30, 30], "fill": "#000000", "opacity": 0},
        {"type": "rect", "rect": [10, 10, 50, 50], "clip": "window", "fill": "#ffffff"})",
     20.0 * 20.0, 0.0},
};

// Runs the table above. A failed assertion marked ASSERT leaves the whole test, so the rows after
// it are not run, while a failed EXPECT lets the loop go on.
TEST(VectorSpriteTest, ClippedLayersKeepOnlyWhatTheirClipCovers) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        std::string text = R"({"size": [100, 100], "layers": [)";
        text += c.layers;
        text += "]}";
        const SpriteLoadResult result = Parse(text);
        ASSERT_TRUE(result.Ok()) << result.error;
        // The last layer is the one under test. Those before it are there to be clipped to,
        // directly or through another clipped layer.
        const SpriteLayer& clipped = result.sprite->Layers().back();
        // Clipping bakes the shape into triangles, so a rect, a circle or a stroke comes out as
        // the same kind, and code reading such a layer cannot rely on the type named in the file.
        EXPECT_EQ(clipped.kind, ShapeKind::Mesh);
        EXPECT_TRUE(clipped.fill.present) << "the paint stays";
        // Curves cut once for good lose a sliver no wider than the sprite's tolerance along them;
        // straight edges are exact.
        const double area = MeshArea(clipped);
        // Clipping may lose area but not gain it, so the upper limit leaves room for rounding and
        // nothing else. The added 1e-6 keeps the check usable when the expected area is 0.
        EXPECT_LE(area, c.area * (1.0 + 1e-6) + 1e-6);
        // The loss allowed is the curve's length times the tolerance. For the square clipped to a
        // circle of radius 30, that is 60 pi, about 188.5, times the tolerance, taken off an area
        // of 900 pi.
        EXPECT_GE(area, c.area * (1.0 - 1e-6) - c.curves * result.sprite->FlattenTolerance() - 1e-6);
        // An exact comparison is fine here because the table holds a literal 0.0. The area check
        // alone would let degenerate slivers through, so this asks for no triangles whatsoever.
        if (c.area == 0.0) {
            EXPECT_TRUE(clipped.triangles.empty());
        }
    }
}

TEST(VectorSpriteTest, HalftoneDotsOutsideTheBodyVanishAndThoseInsideStayWhole) {
    // 200 dots over a 100 by 50 field, clipped to a body covering its lower half: the five lower
    // rows lie inside it, the five upper ones outside.
    std::string text = R"({"size": [100, 50], "layers": [
        {"type": "rect", "id": "body", "rect": [0, 0, 100, 25], "radius": 0.5, "fill": "#202020"})";
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            // The layers are added row by row, so the order in the text fixes the layer index that
            // the check below turns back into a row.
            text += R"(, {"type": "circle", "clip": "body", "radius": 2, "fill": "#ffffff", "center": [)";
            // Centres sit at 2.5, 7.5 and so on. With a radius of 2, row 4 ends at 22.5 + 2 = 24.5
            // and row 5 starts at 27.5 - 2 = 25.5. The body ends at 25, so no dot touches its edge
            // and each is either whole or gone.
            text += std::to_string(2.5 + 5.0 * column) + ", " + std::to_string(2.5 + 5.0 * row) + "]}";
        }
    }
    text += "]}";
    const SpriteLoadResult result = Parse(text);
    ASSERT_TRUE(result.Ok()) << result.error;
    const auto& layers = result.sprite->Layers();
    // The body plus 10 rows of 20 dots. Dots that are clipped away keep their layer, so indices do
    // not shift when nothing of a shape is left.
    ASSERT_EQ(layers.size(), 201u);
    for (std::size_t i = 1; i < layers.size(); ++i) {
        // Taking off 1 skips the body, and dividing by 20 gives the row: layer 100 gives 99 / 20 =
        // 4, inside, and layer 101 gives 100 / 20 = 5, outside.
        const bool inside = (i - 1) / 20 < 5;
        SCOPED_TRACE(i);
        if (inside) {
            // A whole dot has an area of 4 pi. The margin is its circumference, also 4 pi, times
            // the tolerance, the same rule as for the clip cases.
            EXPECT_NEAR(MeshArea(layers[i]), kPiExact * 4.0, 2.0 * kPiExact * 2.0 * result.sprite->FlattenTolerance());
        } else {
            EXPECT_TRUE(layers[i].triangles.empty());
        }
    }
}

// Clips a square as large as the sprite to a circle, then checks that id, opacity and gradient
// survive the change into a mesh and that the bounds shrink to what is left.
TEST(VectorSpriteTest, IdsAreKeptAndMeshBoundsFollowTheirPieces) {
    const SpriteLoadResult result = Parse(R"({"size": [100, 100], "layers": [
        {"type": "circle", "id": "body", "center": [50, 50], "radius": 30, "fill": "#000000"},
        {"type": "rect", "id": "dots", "rect": [0, 0, 100, 100], "clip": "body", "opacity": 0.5,
         "fill": {"from": [0, 0], "to": [0, 100], "stops": [{"color": "#ffffff"}, {"color": "#000000"}]}}]})");
    ASSERT_TRUE(result.Ok()) << result.error;
    const SpriteLayer& dots = result.sprite->Layers()[1];
    EXPECT_EQ(result.sprite->Layers()[0].id, "body");
    EXPECT_EQ(dots.id, "dots");
    EXPECT_FLOAT_EQ(dots.opacity, 0.5f);
    EXPECT_TRUE(dots.fill.gradient);
    // The bounds must come from the clipped pieces: the circle spans 50 - 30 = 20 to 50 + 30 = 80,
    // whereas the rect in the file would give 0 to 100.
    const Rect bounds = LayerBounds(dots);
    const float tolerance = result.sprite->FlattenTolerance();
    EXPECT_NEAR(bounds.x, 20.0f, tolerance);
    EXPECT_NEAR(bounds.y, 20.0f, tolerance);
    // Width and height get twice the margin because both opposite sides can be off by one
    // tolerance.
    EXPECT_NEAR(bounds.width, 60.0f, 2 * tolerance);
    EXPECT_NEAR(bounds.height, 60.0f, 2 * tolerance);
}

// One document that must be refused, with the place and the wording its error has to give.
// Renaming a member or rewording a message in the parser means changing the rows that quote it.
struct BrokenSprite {
    const char* name;
    const char* json;
    const char* path;     // the JSON path the error must name ("" for the document itself)
    const char* problem;  // words the error must contain
};

// Indices in paths and messages count from 0. Where two shapes clash, the later one is named: the
// second of the overlapping holes runs from (3, 3) to (6, 3) and meets the first one's side from
// (4, 1) to (4, 4) at (4, 3), so the error sits on holes[1] with edges 0 to 1 and 1 to 2. When a
// single hole is given without its outer array, its first point is read as a hole and the number 1
// as a point, hence the path holes[0][0].
const BrokenSprite kBrokenSprites[] = {
    {"not JSON", R"({"size": [1, 1],)", "", "invalid JSON"},
    {"not an object", R"([1, 2])", "", "expected an object, found an array"},
    {"unknown member", R"({"size": [1, 1], "layers": [], "colour": 1})", "colour", "unknown member"},
    {"no size", R"({"layers": []})", "size", "missing"},
    {"zero size", R"({"size": [0, 4], "layers": []})", "size", "above 0"},
    {"size of one number", R"({"size": [4], "layers": []})", "size", "expected [x, y]"},
    {"size given as text", R"({"size": ["4", 4], "layers": []})", "size[0]", "expected a number, found a string"},
    {"no layers", R"({"size": [1, 1]})", "layers", "missing"},
    {"layer without type", R"({"size": [1, 1], "layers": [{"fill": "#ffffff"}]})", "layers[0].type", "needs a type"},
    {"unknown layer type", R"({"size": [1, 1], "layers": [{"type": "ellipse"}]})", "layers[0].type",
     "unknown layer type \"ellipse\""},
    {"member of another type", R"({"size": [1, 1], "layers": [{"type": "circle", "center": [0, 0], "radius": 1,
        "fill": "#fff000", "points": []}]})",
     "layers[0].points", "unknown member"},
    {"nothing to paint", R"({"size": [1, 1], "layers": [{"type": "circle", "center": [0, 0], "radius": 1}]})",
     "layers[0]", "needs a fill, an outline or both"},
    {"short colour", R"({"size": [1, 1], "layers": [{"type": "circle", "center": [0, 0], "radius": 1,
        "fill": "#12"}]})",
     "layers[0].fill", "found \"#12\""},
    {"colour with a bad digit", R"({"size": [1, 1], "layers": [{"type": "circle", "center": [0, 0], "radius": 1,
        "fill": "#12345g"}]})",
     "layers[0].fill", "expected a colour"},
    {"unknown palette slot", R"({"size": [1, 1], "palette": {"body": "#000000"}, "layers": [{"type": "circle",
        "center": [0, 0], "radius": 1, "fill": "$bdy"}]})",
     "layers[0].fill", "no colour \"$bdy\" (it has $body)"},
    {"bad palette colour", R"({"size": [1, 1], "palette": {"body": "black"}, "layers": []})", "palette.body",
     "found \"black\""},
    {"bad colour deep in a gradient", R"({"size": [1, 1], "layers": [
        {"type": "circle", "center": [0, 0], "radius": 1, "fill": "#000000"},
        {"type": "circle", "center": [0, 0], "radius": 1, "fill": "#000000"},
        {"type": "circle", "center": [0, 0], "radius": 1, "fill": "#000000"},
        {"type": "rect", "rect": [0, 0, 1, 1],
         "fill": {"from": [0, 0], "to": [1, 0], "stops": [{"color": "#000000"}, {"color": "#00"}]}}]})",
     "layers[3].fill.stops[1].color", "found \"#00\""},
    {"gradient stop colour", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "fill": {"from": [0, 0], "to": [1, 0], "stops": [{"color": "#000000"}, {"color": 255}]}}]})",
     "layers[0].fill.stops[1].color", "found an integer"},
    {"one gradient stop", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "fill": {"from": [0, 0], "to": [1, 0], "stops": [{"color": "#000000"}]}}]})",
     "layers[0].fill.stops", "at least 2 stops"},
    {"falling stop offsets", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "fill": {"from": [0, 0], "to": [1, 0], "stops": [{"offset": 0.6, "color": "#000000"},
                                                         {"offset": 0.4, "color": "#ffffff"}]}}]})",
     "layers[0].fill.stops[1].offset", "below the offset of the stop before it"},
    {"stop offset past 1", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "fill": {"from": [0, 0], "to": [1, 0], "stops": [{"color": "#000000"}, {"offset": 2, "color": "#ffffff"}]}}]})",
     "layers[0].fill.stops[1].offset", "between 0 and 1"},
    {"gradient without direction", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "fill": {"from": [3, 3], "to": [3, 3], "stops": [{"color": "#000000"}, {"color": "#ffffff"}]}}]})",
     "layers[0].fill.to", "no direction"},
    {"gradient without stops", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "fill": {"from": [0, 0], "to": [1, 0]}}]})",
     "layers[0].fill.stops", "missing"},
    {"outline without width", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "outline": {"color": "#000000"}}]})",
     "layers[0].outline.width", "missing"},
    {"negative outline width", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1],
        "outline": {"color": "#000000", "width": -1}}]})",
     "layers[0].outline.width", "above 0"},
    {"opacity past 1", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1], "fill": "#000000",
        "opacity": 1.5}]})",
     "layers[0].opacity", "between 0 and 1"},
    {"rect of three numbers", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1], "fill": "#000000"}]})",
     "layers[0].rect", "[x, y, width, height]"},
    {"rect of no height", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 0], "fill": "#000000"}]})",
     "layers[0].rect[3]", "above 0"},
    {"negative corner radius", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1], "radius": -2,
        "fill": "#000000"}]})",
     "layers[0].radius", "negative"},
    {"circle without radius",
     R"({"size": [1, 1], "layers": [{"type": "circle", "center": [0, 0], "fill": "#000000"}]})", "layers[0].radius",
     "missing"},
    {"ring inside out", R"({"size": [1, 1], "layers": [{"type": "ring", "center": [0, 0], "inner": 5, "outer": 4,
        "fill": "#000000"}]})",
     "layers[0].inner", "below outer"},
    {"arc of no length", R"({"size": [1, 1], "layers": [{"type": "ring", "center": [0, 0], "inner": 1, "outer": 4,
        "start": 90, "end": 90, "fill": "#000000"}]})",
     "layers[0].end", "more than 0"},
    {"arc past a full turn", R"({"size": [1, 1], "layers": [{"type": "ring", "center": [0, 0], "inner": 1,
        "outer": 4, "start": 0, "end": 400, "fill": "#000000"}]})",
     "layers[0].end", "at most 360"},
    {"polygon of two points", R"({"size": [1, 1], "layers": [{"type": "polygon", "points": [[0, 0], [1, 1]],
        "fill": "#000000"}]})",
     "layers[0].points", "at least 3"},
    {"polygon with a bad point", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [1, 0], [1, 1, 1]], "fill": "#000000"}]})",
     "layers[0].points[2]", "expected [x, y]"},
    {"polygon repeating a point", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [1, 0], [1, 0], [1, 1]], "fill": "#000000"}]})",
     "layers[0].points[2]", "repeats"},
    {"self-crossing polygon", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [1, 1], [1, 0], [0, 1]], "fill": "#000000"}]})",
     "layers[0].points", "not a simple polygon"},
    {"flat polygon", R"({"size": [1, 1], "layers": [{"type": "polygon", "points": [[0, 0], [1, 1], [2, 2]],
        "fill": "#000000"}]})",
     "layers[0].points", "no area"},
    {"stroke without width", R"({"size": [1, 1], "layers": [{"type": "stroke", "points": [[0, 0], [1, 1]],
        "fill": "#000000"}]})",
     "layers[0].width", "missing"},
    {"stroke with an outline", R"({"size": [1, 1], "layers": [{"type": "stroke", "points": [[0, 0], [1, 1]],
        "width": 1, "fill": "#000000", "outline": {"color": "#000000", "width": 1}}]})",
     "layers[0].outline", "unknown member"},
    {"unknown cap", R"({"size": [1, 1], "layers": [{"type": "stroke", "points": [[0, 0], [1, 1]], "width": 1,
        "cap": "pointy", "fill": "#000000"}]})",
     "layers[0].cap", "unknown cap \"pointy\""},
    {"closed stroke of two points", R"({"size": [1, 1], "layers": [{"type": "stroke", "points": [[0, 0], [1, 1]],
        "width": 1, "closed": true, "fill": "#000000"}]})",
     "layers[0].points", "at least 3"},
    {"closed given as a number", R"({"size": [1, 1], "layers": [{"type": "stroke", "points": [[0, 0], [1, 1]],
        "width": 1, "closed": 1, "fill": "#000000"}]})",
     "layers[0].closed", "expected true or false"},
    // Holes.
    {"holes on a rect", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1], "holes": [],
        "fill": "#000000"}]})",
     "layers[0].holes", "unknown member"},
    {"holes given as one hole", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[1, 1], [2, 1], [2, 2]], "fill": "#000000"}]})",
     "layers[0].holes[0][0]", "expected [x, y], found an integer"},
    {"holes not an array", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": 3, "fill": "#000000"}]})",
     "layers[0].holes", "expected an array of holes"},
    {"hole of two points", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [2, 2]]], "fill": "#000000"}]})",
     "layers[0].holes[0]", "at least 3"},
    {"hole with a bad point", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [2, 1], [2]]], "fill": "#000000"}]})",
     "layers[0].holes[0][2]", "expected [x, y]"},
    {"self-crossing hole", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [3, 3], [3, 1], [1, 3]]],
        "fill": "#000000"}]})",
     "layers[0].holes[0]", "not a simple polygon: the edge from point 0 to 1 meets the edge from point 2 to 3"},
    {"flat hole", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [2, 2], [3, 3]]], "fill": "#000000"}]})",
     "layers[0].holes[0]", "the hole has no area"},
    {"hole outside the polygon", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [2, 1], [2, 2]], [[11, 1], [12, 1], [12, 2]]],
        "fill": "#000000"}]})",
     "layers[0].holes[1]", "the hole lies outside the polygon"},
    {"hole crossing the outline", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[7, 1], [12, 1], [12, 2]]], "fill": "#000000"}]})",
     "layers[0].holes[0]",
     "the hole reaches the polygon's outline: its edge from point 0 to 1 meets the edge from point 1 to 2 of points"},
    {"hole touching the outline at a corner", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [9, 9], [1, 2]]], "fill": "#000000"}]})",
     "layers[0].holes[0]", "the hole reaches the polygon's outline"},
    {"overlapping holes", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [4, 1], [4, 4], [1, 4]],
        [[3, 3], [6, 3], [6, 6], [3, 6]]], "fill": "#000000"}]})",
     "layers[0].holes[1]", "overlaps holes[0]: its edge from point 0 to 1 meets that hole's edge from point 1 to 2"},
    {"hole inside an earlier hole", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[1, 1], [8, 1], [8, 8], [1, 8]],
        [[3, 3], [4, 3], [4, 4]]], "fill": "#000000"}]})",
     "layers[0].holes[1]", "lies inside holes[0]"},
    {"hole around an earlier hole", R"({"size": [1, 1], "layers": [{"type": "polygon",
        "points": [[0, 0], [9, 0], [9, 9], [0, 9]], "holes": [[[3, 3], [4, 3], [4, 4]],
        [[1, 1], [8, 1], [8, 8], [1, 8]]], "fill": "#000000"}]})",
     "layers[0].holes[1]", "holes[0] lies inside it"},
    // Ids and clipping.
    {"id not a name", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1], "id": 3,
        "fill": "#000000"}]})",
     "layers[0].id", "expected a name, found an integer"},
    {"empty id", R"({"size": [1, 1], "layers": [{"type": "rect", "rect": [0, 0, 1, 1], "id": "",
        "fill": "#000000"}]})",
     "layers[0].id", "must not be empty"},
    {"id taken twice", R"({"size": [1, 1], "layers": [
        {"type": "rect", "rect": [0, 0, 1, 1], "id": "body", "fill": "#000000"},
        {"type": "circle", "center": [0, 0], "radius": 1, "id": "body", "fill": "#000000"}]})",
     "layers[1].id", "the id \"body\" is already taken by layers[0]"},
    {"clip to an unknown id", R"({"size": [1, 1], "layers": [
        {"type": "rect", "rect": [0, 0, 1, 1], "id": "body", "fill": "#000000"},
        {"type": "rect", "rect": [0, 0, 1, 1], "id": "grip", "fill": "#000000"},
        {"type": "circle", "center": [0, 0], "radius": 1, "clip": "bdy", "fill": "#000000"}]})",
     "layers[2].clip", "no earlier layer has the id \"bdy\" (ids so far: body, grip)"},
    {"clip without any ids", R"({"size": [1, 1], "layers": [
        {"type": "circle", "center": [0, 0], "radius": 1, "clip": "body", "fill": "#000000"}]})",
     "layers[0].clip", "(none has an id)"},
    {"clip to a later layer", R"({"size": [1, 1], "layers": [
        {"type": "circle", "center": [0, 0], "radius": 1, "clip": "body", "fill": "#000000"},
        {"type": "rect", "rect": [0, 0, 1, 1], "id": "body", "fill": "#000000"}]})",
     "layers[0].clip", "names layers[1], which is drawn later"},
    {"clip to itself", R"({"size": [1, 1], "layers": [
        {"type": "circle", "center": [0, 0], "radius": 1, "id": "dot", "clip": "dot", "fill": "#000000"}]})",
     "layers[0].clip", "cannot be clipped to itself"},
    {"clip not a name", R"({"size": [1, 1], "layers": [
        {"type": "circle", "center": [0, 0], "radius": 1, "clip": ["body"], "fill": "#000000"}]})",
     "layers[0].clip", "expected a name, found an array"},
    {"clipped layer with an outline", R"({"size": [1, 1], "layers": [
        {"type": "rect", "rect": [0, 0, 1, 1], "id": "body", "fill": "#000000"},
        {"type": "circle", "center": [0, 0], "radius": 1, "clip": "body", "fill": "#ffffff",
         "outline": {"color": "#000000", "width": 0.1}}]})",
     "layers[1].outline", "a clipped layer cannot have an outline"},
};

TEST(VectorSpriteTest, BrokenFilesNameTheFilePathAndProblem) {
    for (const BrokenSprite& c : kBrokenSprites) {
        SCOPED_TRACE(c.name);
        const SpriteLoadResult result = Parse(c.json);
        ASSERT_FALSE(result.Ok());
        // Builds the start of the message, such as "test.json: layers[0].fill: ". The colon after
        // the path matters: it stops an error at layers[0].fill from passing for one at layers[0].
        // With an empty path just the file name is checked.
        const std::string expectedStart =
            std::string("test.json: ") + (*c.path != '\0' ? std::string(c.path) + ": " : "");
        // A reverse search limited to position 0 is a starts-with test: it gives 0 on a match and
        // npos otherwise.
        EXPECT_EQ(result.error.rfind(expectedStart, 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
    }
}

// Covers a sprite embedded in another document, where the caller hands over the parsed part
// together with the path leading to it.
TEST(VectorSpriteTest, SpritesInsideLargerDocumentsReportTheirFullPath) {
    const auto document = nlohmann::ordered_json::parse(
        R"({"parts": [{"shape": {"size": [1, 1], "layers": [{"type": "circle", "center": [0, 0], "radius": 0,
            "fill": "#000000"}]}}]})");
    // The path is passed in because a nested JSON value does not know where it came from. The
    // parser puts its own part behind it, so "parts[0].shape" and "layers[0].radius" join with a
    // dot.
    const SpriteLoadResult result =
        VectorSprite::FromJson(document["parts"][0]["shape"], "guns/m9.json", "parts[0].shape");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error.rfind("guns/m9.json: parts[0].shape.layers[0].radius: ", 0), 0u) << result.error;
}

// Reads a palette on its own, without a sprite around it. The file name and path are again
// supplied by the caller and appear at the front of the error.
TEST(VectorSpriteTest, PalettesReadNamedColoursAndReportBadOnes) {
    std::string error;
    const auto good = Palette::FromJson(nlohmann::ordered_json::parse(R"({"body": "#ff000080", "grip": "#00ff00"})"),
                                        "editions.json", "gold.palette", error);
    ASSERT_TRUE(good.has_value()) << error;
    ASSERT_NE(good->Find("body"), nullptr);
    // Eight digits carry the alpha in the last pair, and the second argument goes with that form.
    // The six-digit colour in the first test is built without it.
    EXPECT_EQ(*good->Find("body"), Color::FromHex(0xff000080, true));
    // A name the palette lacks gives a null pointer, so callers must test the result before they
    // read through it.
    EXPECT_EQ(good->Find("barrel"), nullptr);

    // One bad entry refuses the whole palette: "body" is fine here, but the number given for
    // "grip" leaves no value to use, and the error names that entry.
    const auto bad = Palette::FromJson(nlohmann::ordered_json::parse(R"({"body": "#ff0000", "grip": 7})"),
                                       "editions.json", "gold.palette", error);
    EXPECT_FALSE(bad.has_value());
    EXPECT_EQ(error.rfind("editions.json: gold.palette.grip: ", 0), 0u) << error;
}

// Works on real files in a temporary folder, since names are derived from where a file lies below
// the folder that is loaded.
TEST(VectorSpriteTest, LibraryLoadsAFolderByRelativeNameAndStopsAtTheFirstBadFile) {
    const testsupport::TempDir dir("sprites");
    const std::string dot =
        R"({"size": [2, 2], "layers": [{"type": "circle", "center": [1, 1], "radius": 1, "fill": "#ffffff"}]})";
    WriteFile(dir.path() / "dot.json", dot);
    WriteFile(dir.path() / "guns" / "m9.json", dot);
    // Has no .json ending and no valid content. It must be passed over, so the count below is 2
    // and the load still succeeds.
    WriteFile(dir.path() / "notes.txt", "not a sprite");

    SpriteLibrary library;
    const SpriteLibrary::LoadResult loaded = library.Load(dir.path());
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.loaded, 2);
    // The name is the path below the loaded folder with forward slashes and without the extension.
    // The sprite carries the same name, and the bare "m9" further down finds nothing.
    ASSERT_NE(library.Find("guns/m9"), nullptr);
    EXPECT_EQ(library.Find("guns/m9")->Name(), "guns/m9");
    EXPECT_EQ(library.Find("dot")->Size(), Vector2(2, 2));
    EXPECT_EQ(library.Find("m9"), nullptr);

    // Loading the same folder again would shadow every name.
    EXPECT_NE(library.Load(dir.path()).error.find("already loaded"), std::string::npos);

    WriteFile(dir.path() / "broken" / "bad.json", R"({"size": [2, 2], "layers": [{"type": "circle"}]})");
    // A fresh library is needed, because the first one already holds "dot" and "guns/m9" and would
    // fail on those names before showing anything about the broken file.
    SpriteLibrary other;
    const SpriteLibrary::LoadResult failed = other.Load(dir.path());
    EXPECT_FALSE(failed.Ok());
    // Searches inside the message instead of at its start, so the folders written before the file
    // name do not matter.
    EXPECT_NE(failed.error.find("bad.json: layers[0].center"), std::string::npos) << failed.error;

    // A folder that does not exist is an error, not an empty load, so a mistyped path cannot pass
    // unnoticed.
    EXPECT_NE(SpriteLibrary().Load(dir.path() / "missing").error.find("no such folder"), std::string::npos);
}

// Reads the real content folder, so a sprite added there is checked without a change here. Loading
// stops at the first bad file, and after mending one a second may show up.
TEST(VectorSpriteTest, ShippedSpritesAllLoad) {
    SpriteLibrary library;
    const SpriteLibrary::LoadResult loaded = library.Load(kContentSprites);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // A successful load does not prove that a given file was there. These four names are asked for
    // one by one, so renaming or moving one of them fails here.
    for (const char* name : {"badge", "star", "crosshair", "panel"}) {
        EXPECT_NE(library.Find(name), nullptr) << name;
    }
}

}  // namespace
