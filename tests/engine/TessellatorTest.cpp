// Tessellation: the triangles of every shape cover its area and nothing more, curves are as fine
// as their size on screen needs, gradients colour each vertex by where it is, tints and palettes
// change every colour they should, and projected sprites behind the camera are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DrawList.h"
#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"

using namespace engine;

namespace {

VectorSprite SpriteOf(const std::string& layers, const std::string& extra = "") {
    // Appended piece by piece: g++ 12 gives a false -Wrestrict for literal + std::string chains.
    std::string text = R"({"size": [100, 100], )";
    text += extra;
    text += R"("layers": [)";
    text += layers;
    text += "]}";
    const SpriteLoadResult result = VectorSprite::FromText(text, "test.json");
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.Ok() ? *result.sprite : VectorSprite{};
}

// The summed area of every triangle, each counted as positive: a mesh that overlaps itself or
// leaves holes shows up as too much or too little.
double CoveredArea(const DrawList& list) {
    double area = 0.0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = v[idx[i]].position;
        const Vector2 b = v[idx[i + 1]].position;
        const Vector2 c = v[idx[i + 2]].position;
        area +=
            std::fabs((static_cast<double>(b.x) - a.x) * (c.y - a.y) - (static_cast<double>(c.x) - a.x) * (b.y - a.y)) *
            0.5;
    }
    return area;
}

struct AreaCase {
    const char* name;
    const char* layer;
    double area;  // in sprite units squared
};

constexpr double kPiExact = 3.14159265358979323846;

// An arrow: a 50 by 20 shaft and a head 60 high and 30 long, with a notch on each side.
const char* const kArrow = R"({"type": "polygon", "fill": "#ffffff",
    "points": [[10, 40], [60, 40], [60, 20], [90, 50], [60, 80], [60, 60], [10, 60]]})";

const AreaCase kAreas[] = {
    {"rect", R"({"type": "rect", "rect": [10, 20, 60, 30], "fill": "#ffffff"})", 60.0 * 30.0},
    {"rounded rect", R"({"type": "rect", "rect": [10, 20, 60, 30], "radius": 8, "fill": "#ffffff"})",
     60.0 * 30.0 - (4.0 - kPiExact) * 64.0},
    {"capsule", R"({"type": "rect", "rect": [0, 0, 80, 20], "radius": 40, "fill": "#ffffff"})",
     60.0 * 20.0 + kPiExact * 100.0},
    {"circle", R"({"type": "circle", "center": [50, 50], "radius": 30, "fill": "#ffffff"})", kPiExact * 900.0},
    {"ring", R"({"type": "ring", "center": [50, 50], "inner": 20, "outer": 30, "fill": "#ffffff"})",
     kPiExact*(900.0 - 400.0)},
    {"three-quarter arc", R"({"type": "ring", "center": [50, 50], "inner": 20, "outer": 30, "start": 45,
        "end": 315, "fill": "#ffffff"})",
     0.75 * kPiExact*(900.0 - 400.0)},
    {"arc turning clockwise", R"({"type": "ring", "center": [50, 50], "inner": 0, "outer": 30, "start": 90,
        "end": -90, "fill": "#ffffff"})",
     0.5 * kPiExact * 900.0},
    {"concave arrow", kArrow, 50.0 * 20.0 + 0.5 * 60.0 * 30.0},
    {"concave star", R"({"type": "polygon", "fill": "#ffffff", "points": [[50, 90], [60, 60], [90, 50], [60, 40],
        [50, 10], [40, 40], [10, 50], [40, 60]]})",
     // Written clockwise. Eight triangles from the centre, each a tip 40 out and an inner corner
     // 10 off the tip's line.
     8.0 * 0.5 * 40.0 * 10.0},
    {"butt stroke", R"({"type": "stroke", "points": [[10, 50], [90, 50]], "width": 6, "fill": "#ffffff"})", 80.0 * 6.0},
    {"square stroke", R"({"type": "stroke", "points": [[10, 50], [90, 50]], "width": 6, "cap": "square",
        "fill": "#ffffff"})",
     86.0 * 6.0},
    {"round stroke", R"({"type": "stroke", "points": [[10, 50], [90, 50]], "width": 6, "cap": "round",
        "fill": "#ffffff"})",
     80.0 * 6.0 + kPiExact * 9.0},
    {"bent stroke", R"({"type": "stroke", "points": [[10, 10], [10, 90], [90, 90]], "width": 4, "fill": "#ffffff"})",
     // Two arms of 80 by 4 along the centre line: the mitred corner gains outside what it loses inside.
     2.0 * 80.0 * 4.0},
    {"closed square stroke", R"({"type": "stroke", "points": [[10, 10], [90, 10], [90, 90], [10, 90]], "width": 4,
        "closed": true, "fill": "#ffffff"})",
     84.0 * 84.0 - 76.0 * 76.0},
    {"polygon with a hole",
     R"({"type": "polygon", "fill": "#ffffff", "points": [[10, 10], [90, 10], [90, 90], [10, 90]],
        "holes": [[[30, 30], [70, 30], [70, 70], [30, 70]]]})",
     80.0 * 80.0 - 40.0 * 40.0},
    {"vent holes written either way round", R"({"type": "polygon", "fill": "#ffffff",
        "points": [[0, 40], [100, 40], [100, 60], [0, 60]],
        "holes": [[[10, 45], [20, 45], [20, 55], [10, 55]], [[40, 45], [40, 55], [50, 55], [50, 45]],
                  [[70, 45], [80, 45], [75, 55]]]})",
     100.0 * 20.0 - 2.0 * 100.0 - 50.0},
    {"holed polygon outline only", R"({"type": "polygon", "outline": {"color": "#ffffff", "width": 4},
        "points": [[10, 10], [90, 10], [90, 90], [10, 90]], "holes": [[[30, 30], [70, 30], [70, 70], [30, 70]]]})",
     // A frame along the outline and another round the hole.
     (84.0 * 84.0 - 76.0 * 76.0) + (44.0 * 44.0 - 36.0 * 36.0)},
    {"rect clipped to a hidden circle", R"({"type": "circle", "id": "body", "center": [50, 50], "radius": 30,
        "fill": "#000000", "opacity": 0}, {"type": "rect", "rect": [0, 0, 50, 100], "clip": "body", "fill": "#ffffff"})",
     0.5 * kPiExact * 900.0},
    {"rect outline only", R"({"type": "rect", "rect": [10, 10, 80, 60], "outline": {"color": "#ffffff", "width": 4}})",
     84.0 * 64.0 - 76.0 * 56.0},
    {"circle outline only", R"({"type": "circle", "center": [50, 50], "radius": 30,
        "outline": {"color": "#ffffff", "width": 4}})",
     kPiExact*(32.0 * 32.0 - 28.0 * 28.0)},
    {"ring outline only", R"({"type": "ring", "center": [50, 50], "inner": 20, "outer": 30,
        "outline": {"color": "#ffffff", "width": 2}})",
     kPiExact*(31.0 * 31.0 - 29.0 * 29.0) + kPiExact*(21.0 * 21.0 - 19.0 * 19.0)},
};

TEST(TessellatorTest, TrianglesCoverEachShapesArea) {
    // Drawn four times larger than its units, and moved, so the map is taken into account.
    const float scale = 4.0f;
    const Affine2D toScreen = Affine2D::Translation({300, 200}) * Affine2D::Scale({scale, scale});
    for (const AreaCase& c : kAreas) {
        SCOPED_TRACE(c.name);
        const VectorSprite sprite = SpriteOf(c.layer);
        DrawList list;
        DrawSprite(list, sprite, toScreen);
        const double expected = c.area * scale * scale;
        // Curves lose at most the tolerance along their length; straight shapes are exact.
        EXPECT_NEAR(CoveredArea(list), expected, expected * 0.004 + 1e-3);
    }
}

TEST(TessellatorTest, ConcavePolygonIsCoveredOnlyWhereItIs) {
    // The concave notch of the arrow (between its shaft and head) must stay empty: no triangle
    // centroid falls outside the polygon.
    const VectorSprite sprite = SpriteOf(kArrow);
    DrawList list;
    DrawSprite(list, sprite, Affine2D{});
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    ASSERT_FALSE(idx.empty());
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vector2 c = (v[idx[i]].position + v[idx[i + 1]].position + v[idx[i + 2]].position) / 3.0f;
        const bool inShaft = c.x >= 10 && c.x <= 60 && c.y >= 40 && c.y <= 60;
        const bool inHead = c.x >= 60 && c.x <= 90 && std::fabs(c.y - 50) <= 30 - (c.x - 60);
        EXPECT_TRUE(inShaft || inHead) << "triangle " << i / 3 << " centred at " << c.x << ", " << c.y;
    }
}

TEST(TessellatorTest, CircleSegmentsFollowTheSizeOnScreen) {
    const VectorSprite sprite = SpriteOf(R"({"type": "circle", "center": [50, 50], "radius": 50, "fill": "#ffffff"})");
    std::size_t previous = 0;
    // From a 4-pixel dot to a circle filling a 4K screen's height.
    for (const float radiusPixels : {2.0f, 20.0f, 200.0f, 1080.0f}) {
        SCOPED_TRACE(radiusPixels);
        DrawList list;
        const float scale = radiusPixels / 50.0f;
        DrawSprite(list, sprite, Affine2D::Scale({scale, scale}));
        const std::size_t segments = list.TriangleCount();  // a fan: one triangle per rim segment
        const double gap = radiusPixels * (1.0 - std::cos(kPiExact / static_cast<double>(segments)));
        EXPECT_LE(gap, kCurveTolerancePixels * 1.001) << segments << " segments";
        EXPECT_GE(segments, previous);
        previous = segments;
        if (radiusPixels <= 2.0f) {
            EXPECT_LE(segments, 8u) << "a tiny dot stays cheap";
        }
    }
    EXPECT_GE(previous, 100u);
}

// The gradient of a sprite layer, worked out independently from the stops.
struct Stop {
    float offset = 0.0f;
    Color color;
};

Color Expected(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().offset) {
        return stops.front().color;
    }
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        if (t <= stops[i + 1].offset) {
            const float span = stops[i + 1].offset - stops[i].offset;
            return Color::Lerp(stops[i].color, stops[i + 1].color, span > 0 ? (t - stops[i].offset) / span : 1.0f);
        }
    }
    return stops.back().color;
}

bool Near(Color a, Color b, float tolerance = 2e-3f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

std::string Describe(Color c) {
    std::ostringstream text;
    text << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return text.str();
}

struct GradientCase {
    const char* name;
    const char* shape;  // a layer without its fill
    std::vector<Stop> stops;
    Vector2 from;
    Vector2 to;
    const char* before = nullptr;  // layers drawn under the one with the gradient
};

TEST(TessellatorTest, GradientsColourEveryTriangleByPosition) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color blue{0, 0, 1, 0.5f};
    const GradientCase cases[] = {
        {"two stops across a rect",
         R"("type": "rect", "rect": [0, 0, 100, 40])",
         {{0, red}, {1, blue}},
         {0, 0},
         {100, 0}},
        {"three stops down a circle",
         R"("type": "circle", "center": [50, 50], "radius": 40)",
         {{0, red}, {0.3f, green}, {1, blue}},
         {50, 90},
         {50, 10}},
        {"a slanted gradient inside a rect, clamped past its ends",
         R"("type": "rect", "rect": [0, 0, 100, 100])",
         {{0, red}, {0.5f, green}, {1, blue}},
         {30, 30},
         {70, 60}},
        {"a hard stop across a ring",
         R"("type": "ring", "center": [50, 50], "inner": 10, "outer": 45)",
         {{0, red}, {0.5f, red}, {0.5f, blue}, {1, green}},
         {5, 50},
         {95, 50}},
        {"a stroke",
         R"("type": "stroke", "points": [[10, 10], [50, 90], [90, 10]], "width": 8, "cap": "round")",
         {{0.2f, green}, {0.8f, red}},
         {0, 0},
         {100, 0}},
        {"a rect clipped to a circle drawn by nothing",
         R"("type": "rect", "rect": [0, 0, 100, 100], "clip": "body")",
         {{0, red}, {0.5f, green}, {0.5f, blue}, {1, green}},
         {0, 0},
         {100, 100},
         R"({"type": "circle", "id": "body", "center": [50, 50], "radius": 40, "fill": "#000000", "opacity": 0})"},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shape = "{";
        shape += c.shape;
        shape += "}";
        nlohmann::ordered_json layer = nlohmann::ordered_json::parse(shape);
        nlohmann::ordered_json stops = nlohmann::ordered_json::array();
        for (const Stop& s : c.stops) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", static_cast<int>(s.color.r * 255),
                          static_cast<int>(s.color.g * 255), static_cast<int>(s.color.b * 255),
                          static_cast<int>(std::lround(s.color.a * 255)));
            stops.push_back({{"offset", s.offset}, {"color", hex}});
        }
        layer["fill"] = {{"from", {c.from.x, c.from.y}}, {"to", {c.to.x, c.to.y}}, {"stops", stops}};
        std::vector<Stop> expectedStops = c.stops;
        for (Stop& s : expectedStops) {
            s.color.a = std::lround(s.color.a * 255) / 255.0f;
        }
        std::string layers = c.before != nullptr ? std::string(c.before) + ", " : std::string();
        layers += layer.dump();
        const VectorSprite sprite = SpriteOf(layers);
        DrawList list;
        DrawSprite(list, sprite, Affine2D{});
        const Vector2 axis = c.to - c.from;
        const auto tAt = [&](Vector2 p) { return Vector2::Dot(p - c.from, axis) / Vector2::Dot(axis, axis); };
        const auto& v = list.Vertices();
        const auto& idx = list.Indices();
        ASSERT_FALSE(idx.empty());
        // The colour the backend shows in a triangle's middle is the mean of its corners' colours;
        // it must match the gradient there, which only holds when every stop cuts the shape.
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const DrawVertex& a = v[idx[i]];
            const DrawVertex& b = v[idx[i + 1]];
            const DrawVertex& d = v[idx[i + 2]];
            const Vector2 middle = (a.position + b.position + d.position) / 3.0f;
            const Color mean{(a.color.r + b.color.r + d.color.r) / 3, (a.color.g + b.color.g + d.color.g) / 3,
                             (a.color.b + b.color.b + d.color.b) / 3, (a.color.a + b.color.a + d.color.a) / 3};
            const Color want = Expected(expectedStops, tAt(middle));
            ASSERT_TRUE(Near(mean, want)) << "triangle " << i / 3 << " at t=" << tAt(middle) << ": " << Describe(mean)
                                          << " instead of " << Describe(want);
        }
    }
}

TEST(TessellatorTest, GradientEndsAreExactStopColours) {
    const VectorSprite sprite = SpriteOf(R"({"type": "rect", "rect": [0, 0, 100, 20], "fill": {"from": [0, 0],
        "to": [100, 0], "stops": [{"color": "#ff8000"}, {"color": "#2040c0"}]}})");
    DrawList list;
    DrawSprite(list, sprite, Affine2D{});
    int atStart = 0;
    int atEnd = 0;
    for (const DrawVertex& v : list.Vertices()) {
        if (v.position.x == 0.0f) {
            EXPECT_EQ(v.color, Color::FromHex(0xff8000));
            ++atStart;
        } else if (v.position.x == 100.0f) {
            EXPECT_EQ(v.color, Color::FromHex(0x2040c0));
            ++atEnd;
        }
    }
    EXPECT_GE(atStart, 2);
    EXPECT_GE(atEnd, 2);
}

TEST(TessellatorTest, TintMultipliesEveryColourAndOpacityTheAlpha) {
    const VectorSprite sprite = SpriteOf(R"({"type": "circle", "center": [50, 50], "radius": 30, "fill": "#80ff40",
        "outline": {"color": "#ffffff80", "width": 2}},
        {"type": "rect", "rect": [0, 0, 10, 10], "opacity": 0.5, "fill": {"from": [0, 0], "to": [10, 0],
         "stops": [{"color": "#ff0000"}, {"color": "#0000ff"}]}})");
    const Color tint{0.5f, 0.25f, 1.0f, 0.4f};
    DrawList plain;
    DrawList tinted;
    DrawSprite(plain, sprite, Affine2D{});
    DrawSprite(tinted, sprite, Affine2D{}, tint);
    ASSERT_EQ(plain.Vertices().size(), tinted.Vertices().size());
    for (std::size_t i = 0; i < plain.Vertices().size(); ++i) {
        const Color p = plain.Vertices()[i].color;
        const Color want{p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a * tint.a};
        ASSERT_TRUE(Near(tinted.Vertices()[i].color, want, 1e-6f)) << i;
    }
    // The last layer's opacity halves its alpha.
    EXPECT_FLOAT_EQ(plain.Vertices().back().color.a, 0.5f);

    DrawList invisible;
    DrawSprite(invisible, sprite, Affine2D{}, Color::White().WithAlpha(0.0f));
    EXPECT_EQ(invisible.TriangleCount(), 0u) << "a faded-out sprite costs nothing";
}

TEST(TessellatorTest, PaletteReplacesTheSlotsItNames) {
    const VectorSprite sprite = SpriteOf(
        R"({"type": "rect", "rect": [0, 0, 10, 10], "fill": "$body"},
           {"type": "rect", "rect": [20, 0, 10, 10], "fill": "$grip"},
           {"type": "rect", "rect": [40, 0, 10, 10], "fill": "#ffffff"})",
        R"("palette": {"body": "#202020", "grip": "#404040"}, )");
    Palette gold;
    gold.Set("body", Color::FromHex(0xd4af37));
    gold.Set("stock", Color::FromHex(0x00ff00));  // not in the sprite: changes nothing
    DrawList list;
    DrawSprite(list, sprite, Affine2D{}, Color::White(), &gold);
    const auto colourAt = [&](float x) {
        for (const DrawVertex& v : list.Vertices()) {
            if (v.position.x >= x && v.position.x <= x + 10) {
                return v.color;
            }
        }
        return Color::Clear();
    };
    EXPECT_EQ(colourAt(0), Color::FromHex(0xd4af37));
    EXPECT_EQ(colourAt(20), Color::FromHex(0x404040));
    EXPECT_EQ(colourAt(40), Color::White());
}

TEST(TessellatorTest, ProjectedSpritesLandWhereTheMatrixSaysAndSkipWhatIsBehind) {
    const VectorSprite sprite = SpriteOf(R"({"type": "rect", "rect": [0, 0, 100, 100], "fill": "#ffffff"})");
    const Rect viewport{100, 50, 800, 400};
    // Sprite units to clip space: a 100-unit square becomes -0.5..0.5, at a depth of 2.
    Matrix4x4 toClip;
    toClip.At(0, 0) = 0.01f * 2.0f;
    toClip.At(1, 1) = 0.01f * 2.0f;
    toClip.At(0, 3) = -0.5f * 2.0f;
    toClip.At(1, 3) = -0.5f * 2.0f;
    toClip.At(3, 3) = 2.0f;  // w
    DrawList list;
    ASSERT_TRUE(DrawSpriteProjected(list, sprite, toClip, viewport));
    float left = 1e9f;
    float right = -1e9f;
    float bottom = 1e9f;
    float top = -1e9f;
    for (const DrawVertex& v : list.Vertices()) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    EXPECT_FLOAT_EQ(left, 100 + 0.25f * 800);
    EXPECT_FLOAT_EQ(right, 100 + 0.75f * 800);
    EXPECT_FLOAT_EQ(bottom, 50 + 0.25f * 400);
    EXPECT_FLOAT_EQ(top, 50 + 0.75f * 400);

    // The same square reaching behind the near plane (depth below -w at one corner).
    Matrix4x4 behind = toClip;
    behind.At(2, 0) = -0.05f;  // z falls with x until the right edge is past the near plane
    DrawList none;
    EXPECT_FALSE(DrawSpriteProjected(none, sprite, behind, viewport));
    EXPECT_EQ(none.TriangleCount(), 0u);

    // Wholly to the left of the viewport.
    Matrix4x4 away = toClip;
    away.At(0, 3) = -5.0f;
    EXPECT_FALSE(DrawSpriteProjected(none, sprite, away, viewport));
    EXPECT_EQ(none.TriangleCount(), 0u);
}

TEST(TessellatorTest, ClippedLayersDrawTheSameFlatAndProjected) {
    // A body, halftone dots clipped to it at half opacity, and a crack stroke clipped to a dot.
    const VectorSprite sprite = SpriteOf(
        R"({"type": "rect", "id": "body", "rect": [10, 20, 80, 40], "radius": 6, "fill": "$body"},
           {"type": "circle", "id": "dot", "center": [85, 55], "radius": 12, "clip": "body", "opacity": 0.5,
            "fill": {"from": [0, 0], "to": [100, 0], "stops": [{"color": "#ff0000"}, {"color": "$ink"}]}},
           {"type": "stroke", "points": [[70, 40], [100, 70]], "width": 2, "clip": "dot", "fill": "#ffffff"})",
        R"("palette": {"body": "#202020", "ink": "#0000ff"}, )");
    ASSERT_EQ(sprite.Layers()[1].kind, ShapeKind::Mesh);
    ASSERT_EQ(sprite.Layers()[2].kind, ShapeKind::Mesh);
    Palette ink;
    ink.Set("ink", Color::FromHex(0x00ff00));
    // A projection without perspective that does what the flat map does: 8 pixels a unit across
    // and 4 up a 800 by 400 viewport.
    Matrix4x4 toClip;
    toClip.At(0, 0) = 0.02f;
    toClip.At(1, 1) = 0.02f;
    toClip.At(0, 3) = -1.0f;
    toClip.At(1, 3) = -1.0f;
    toClip.At(3, 3) = 1.0f;
    DrawList flat;
    DrawList projected;
    DrawSprite(flat, sprite, Affine2D::Scale({8, 4}), Color::White(), &ink);
    ASSERT_TRUE(DrawSpriteProjected(projected, sprite, toClip, {0, 0, 800, 400}, Color::White(), &ink));
    ASSERT_EQ(flat.Vertices().size(), projected.Vertices().size());
    ASSERT_EQ(flat.Indices(), projected.Indices());
    for (std::size_t i = 0; i < flat.Vertices().size(); ++i) {
        const DrawVertex& a = flat.Vertices()[i];
        const DrawVertex& b = projected.Vertices()[i];
        ASSERT_NEAR(a.position.x, b.position.x, 1e-3f) << i;
        ASSERT_NEAR(a.position.y, b.position.y, 1e-3f) << i;
        ASSERT_EQ(a.color, b.color) << i;
    }
    // The dots' vertices carry the layer's opacity and the palette's colour at their far end.
    bool inked = false;
    for (const DrawVertex& v : flat.Vertices()) {
        if (v.color.a < 1.0f) {
            EXPECT_FLOAT_EQ(v.color.a, 0.5f);
            inked = inked || v.color.g > 0.5f;
            EXPECT_LE(v.position.x, 90.0f * 8 + 1e-3f) << "nothing of a dot past the body's right edge";
        }
    }
    EXPECT_TRUE(inked);
}

TEST(TessellatorTest, PlainShapesForTheUi) {
    struct Case {
        const char* name;
        std::function<void(DrawList&)> draw;
        double area;
        Rect box;  // every vertex lies inside it
    };
    const Color c = Color::White();
    const Case cases[] = {
        {"rect",
         [&](DrawList& l) {
             FillRect(l, {10, 20, 300, 100}, c);
         },
         300.0 * 100.0,
         {10, 20, 300, 100}},
        {"rounded rect",
         [&](DrawList& l) {
             FillRoundedRect(l, {10, 20, 300, 100}, 24, c);
         },
         300.0 * 100.0 - (4.0 - kPiExact) * 24.0 * 24.0,
         {10, 20, 300, 100}},
        {"rounded rect with too large a radius",
         [&](DrawList& l) {
             FillRoundedRect(l, {0, 0, 200, 100}, 500, c);
         },
         100.0 * 100.0 + kPiExact * 50.0 * 50.0,
         {0, 0, 200, 100}},
        {"circle",
         [&](DrawList& l) {
             FillCircle(l, {500, 500}, 120, c);
         },
         kPiExact * 120.0 * 120.0,
         {380, 380, 240, 240}},
        {"frame inside the rect",
         [&](DrawList& l) {
             StrokeRect(l, {0, 0, 200, 100}, 6, c);
         },
         200.0 * 100.0 - 188.0 * 88.0,
         {0, 0, 200, 100}},
        {"frame as wide as the rect",
         [&](DrawList& l) {
             StrokeRect(l, {0, 0, 20, 10}, 6, c);
         },
         200.0,
         {0, 0, 20, 10}},
        {"quad",
         [&](DrawList& l) {
             FillQuad(l, {0, 0}, {10, 0}, {10, 10}, {0, 10}, c);
         },
         100.0,
         {0, 0, 10, 10}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DrawList list;
        test.draw(list);
        // As for sprites: curves fall short of the true edge by at most the tolerance.
        EXPECT_NEAR(CoveredArea(list), test.area, test.area * 0.004);
        for (const DrawVertex& v : list.Vertices()) {
            EXPECT_TRUE(test.box.Contains(v.position)) << v.position.x << ", " << v.position.y;
        }
    }
    DrawList none;
    FillRoundedRect(none, {0, 0, 10, 10}, 2, Color::Clear());
    FillCircle(none, {0, 0}, 0, c);
    EXPECT_EQ(none.TriangleCount(), 0u);
}

}  // namespace
