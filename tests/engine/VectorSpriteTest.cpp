// Vector sprite files: what a good file reads as, that every broken file is refused with the
// file, the JSON path and the problem, and that the sprites the game ships all load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/SpriteLibrary.h"
#include "engine/VectorSprite.h"

using namespace engine;

namespace {

const std::filesystem::path kContentSprites =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "sprites";

SpriteLoadResult Parse(const std::string& text) { return VectorSprite::FromText(text, "test.json"); }

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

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
    ASSERT_TRUE(result.Ok()) << result.error;
    const VectorSprite& sprite = *result.sprite;
    EXPECT_EQ(sprite.Size(), Vector2(200, 100));
    EXPECT_EQ(sprite.Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite.PivotPoint(), Vector2(100, 50));
    ASSERT_EQ(sprite.Layers().size(), 3u);

    const SpriteLayer& rect = sprite.Layers()[0];
    EXPECT_FLOAT_EQ(rect.cornerRadius, 50.0f) << "a radius past half the shorter side makes a capsule";
    EXPECT_EQ(rect.fill.solid.slot, 0);
    EXPECT_EQ(sprite.Slots()[0].second, Color::FromHex(0x102030));

    const SpriteLayer& ring = sprite.Layers()[1];
    EXPECT_FALSE(ring.fullRing);
    ASSERT_EQ(ring.fill.stops.size(), 3u);
    EXPECT_FLOAT_EQ(ring.fill.stops[1].offset, 0.5f) << "stops without offsets are spread evenly";
    EXPECT_FLOAT_EQ(ring.fill.stops[2].color.color.a, 128.0f / 255.0f);
    EXPECT_TRUE(ring.outline.present);
    EXPECT_FLOAT_EQ(ring.opacity, 0.5f);

    EXPECT_EQ(sprite.Layers()[2].cap, StrokeCap::Round);
    // Bounds take in what reaches past the size: the stroke's cap below and left of the origin.
    EXPECT_LT(sprite.Bounds().x, 0.0f);
    EXPECT_LT(sprite.Bounds().y, 0.0f);
}

TEST(VectorSpriteTest, PolygonsAreMadeCounterClockwiseAndClipped) {
    // Clockwise, concave (an L), and closed by repeating the first point.
    const SpriteLoadResult result = Parse(R"({"size": [10, 10], "layers": [{"type": "polygon", "fill": "#ffffff",
        "points": [[0, 0], [0, 10], [4, 10], [4, 4], [10, 4], [10, 0], [0, 0]]}]})");
    ASSERT_TRUE(result.Ok()) << result.error;
    const SpriteLayer& layer = result.sprite->Layers()[0];
    ASSERT_EQ(layer.points.size(), 6u) << "the closing repeat is dropped";
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < layer.points.size(); ++i) {
        const Vector2 a = layer.points[i];
        const Vector2 b = layer.points[(i + 1) % layer.points.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(twiceArea, 0.0);
    EXPECT_EQ(layer.triangles.size(), 4u * 3u) << "six corners make four triangles";
}

struct BrokenSprite {
    const char* name;
    const char* json;
    const char* path;     // the JSON path the error must name ("" for the document itself)
    const char* problem;  // words the error must contain
};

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
};

TEST(VectorSpriteTest, BrokenFilesNameTheFilePathAndProblem) {
    for (const BrokenSprite& c : kBrokenSprites) {
        SCOPED_TRACE(c.name);
        const SpriteLoadResult result = Parse(c.json);
        ASSERT_FALSE(result.Ok());
        const std::string expectedStart =
            std::string("test.json: ") + (*c.path != '\0' ? std::string(c.path) + ": " : "");
        EXPECT_EQ(result.error.rfind(expectedStart, 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.problem), std::string::npos) << result.error;
    }
}

TEST(VectorSpriteTest, SpritesInsideLargerDocumentsReportTheirFullPath) {
    const auto document = nlohmann::ordered_json::parse(
        R"({"parts": [{"shape": {"size": [1, 1], "layers": [{"type": "circle", "center": [0, 0], "radius": 0,
            "fill": "#000000"}]}}]})");
    const SpriteLoadResult result =
        VectorSprite::FromJson(document["parts"][0]["shape"], "guns/m9.json", "parts[0].shape");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error.rfind("guns/m9.json: parts[0].shape.layers[0].radius: ", 0), 0u) << result.error;
}

TEST(VectorSpriteTest, PalettesReadNamedColoursAndReportBadOnes) {
    std::string error;
    const auto good = Palette::FromJson(nlohmann::ordered_json::parse(R"({"body": "#ff000080", "grip": "#00ff00"})"),
                                        "editions.json", "gold.palette", error);
    ASSERT_TRUE(good.has_value()) << error;
    ASSERT_NE(good->Find("body"), nullptr);
    EXPECT_EQ(*good->Find("body"), Color::FromHex(0xff000080, true));
    EXPECT_EQ(good->Find("barrel"), nullptr);

    const auto bad = Palette::FromJson(nlohmann::ordered_json::parse(R"({"body": "#ff0000", "grip": 7})"),
                                       "editions.json", "gold.palette", error);
    EXPECT_FALSE(bad.has_value());
    EXPECT_EQ(error.rfind("editions.json: gold.palette.grip: ", 0), 0u) << error;
}

TEST(VectorSpriteTest, LibraryLoadsAFolderByRelativeNameAndStopsAtTheFirstBadFile) {
    const testsupport::TempDir dir("sprites");
    const std::string dot =
        R"({"size": [2, 2], "layers": [{"type": "circle", "center": [1, 1], "radius": 1, "fill": "#ffffff"}]})";
    WriteFile(dir.path() / "dot.json", dot);
    WriteFile(dir.path() / "guns" / "m9.json", dot);
    WriteFile(dir.path() / "notes.txt", "not a sprite");

    SpriteLibrary library;
    const SpriteLibrary::LoadResult loaded = library.Load(dir.path());
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.loaded, 2);
    ASSERT_NE(library.Find("guns/m9"), nullptr);
    EXPECT_EQ(library.Find("guns/m9")->Name(), "guns/m9");
    EXPECT_EQ(library.Find("dot")->Size(), Vector2(2, 2));
    EXPECT_EQ(library.Find("m9"), nullptr);

    // Loading the same folder again would shadow every name.
    EXPECT_NE(library.Load(dir.path()).error.find("already loaded"), std::string::npos);

    WriteFile(dir.path() / "broken" / "bad.json", R"({"size": [2, 2], "layers": [{"type": "circle"}]})");
    SpriteLibrary other;
    const SpriteLibrary::LoadResult failed = other.Load(dir.path());
    EXPECT_FALSE(failed.Ok());
    EXPECT_NE(failed.error.find("bad.json: layers[0].center"), std::string::npos) << failed.error;

    EXPECT_NE(SpriteLibrary().Load(dir.path() / "missing").error.find("no such folder"), std::string::npos);
}

TEST(VectorSpriteTest, ShippedSpritesAllLoad) {
    SpriteLibrary library;
    const SpriteLibrary::LoadResult loaded = library.Load(kContentSprites);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    for (const char* name : {"badge", "star", "crosshair", "panel"}) {
        EXPECT_NE(library.Find(name), nullptr) << name;
    }
}

}  // namespace
