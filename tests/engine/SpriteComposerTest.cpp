// Composing pictures from placed sprites: every kind of layer lands where drawing the part with
// the same placement puts it, mirrored polygons stay counter-clockwise, palette slots are baked or
// merged by name, and fitted pictures hold what their parts draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/DrawList.h"
#include "engine/PolygonClip.h"
#include "engine/SpriteComposer.h"
#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"

using namespace engine;

namespace {

// A slide-sized part, pivoted a quarter of the way along its middle line.
VectorSprite Part(const std::string& layers, const std::string& name = "slide", const std::string& extra = "") {
    // The part is 40 by 20 units and its pivot point lies at (10, 10), which the worked numbers in
    // the tests below start from. The extra text goes in front of "layers", so a caller passing a
    // palette must end it with its own comma.
    std::string text = R"({"size": [40, 20], "pivot": [0.25, 0.5], )";
    text += extra;
    text += R"("layers": [)";
    text += layers;
    text += "]}";
    SpriteLoadResult result = VectorSprite::FromText(text, "part.json");
    EXPECT_TRUE(result.Ok()) << result.error;
    // EXPECT_TRUE records a failure but carries on, so this return keeps the lines below from
    // reading a sprite that did not load.
    if (!result.Ok()) {
        return {};
    }
    // The JSON gives no name, and the composer's error messages quote one, as in "part 0 (frame)".
    result.sprite->SetName(name);
    return *result.sprite;
}

// Two figures that can be compared between drawings even when their shapes were cut into different
// triangles.
struct Drawn {
    double area = 0.0;  // every triangle counted as positive
    Rect box;           // of every vertex
};

// Reduces a draw list to its covered area and extent. Areas are added without their sign, so
// overlapping triangles count twice and gaps count as missing. With no vertices the starting
// values stay, and the box comes out with a negative width and height.
Drawn Measure(const DrawList& list) {
    Drawn drawn;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty index list from
    // wrapping round to a huge bound.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = v[idx[i]].position;
        const Vector2 b = v[idx[i + 1]].position;
        const Vector2 c = v[idx[i + 2]].position;
        // Half the cross product of two edges: for (0, 0), (4, 0), (0, 3) it is 0.5 * |4 * 3 - 0 *
        // 0| = 6. One operand of each difference is widened to double first, so the subtraction is
        // not rounded to float.
        drawn.area += 0.5 * std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                      (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
    }
    float left = 1e30f;
    float bottom = 1e30f;
    float right = -1e30f;
    float top = -1e30f;
    for (const DrawVertex& vertex : v) {
        left = std::min(left, vertex.position.x);
        bottom = std::min(bottom, vertex.position.y);
        right = std::max(right, vertex.position.x);
        top = std::max(top, vertex.position.y);
    }
    drawn.box = {left, bottom, right - left, top - bottom};
    return drawn;
}

// What a placement does, worked out apart from the composer: about the part's pivot, mirror,
// turn, scale, then move to the placement from the picture's pivot.
Affine2D PlacementMap(const VectorSprite& part, const SpritePlacement& p, Vector2 picturePivot) {
    // The rightmost matrix acts first. With a plain mirror and the picture's pivot at (200, 75),
    // the part's point (35, 15) becomes (25, 5) from its pivot, then (-25, 5), then (175, 80). The
    // mirror has to come before the turn, since swapping the two would turn the part the other
    // way.
    return Affine2D::Translation(picturePivot + p.position) * Affine2D::Rotation(p.rotation) *
           Affine2D::Scale({p.mirror ? -p.scale : p.scale, p.scale}) * Affine2D::Translation(-part.PivotPoint());
}

struct PlacementCase {
    const char* name;
    SpritePlacement placement;
};

// Each placement gives position, turn in degrees, scale and mirror. The single changes show which
// step is wrong; the last one combines them all, because steps applied in the wrong order can
// still agree when only one is in use.
const PlacementCase kPlacements[] = {
    {"as it is", {}},
    {"moved", {{30, -20}, 0, 1, false}},
    {"a quarter turn", {{0, 0}, 90, 1, false}},
    {"turned 30 degrees", {{10, 5}, 30, 1, false}},
    {"scaled", {{0, 0}, 0, 2.5f, false}},
    {"mirrored", {{0, 0}, 0, 1, true}},
    {"mirrored, turned, scaled and moved", {{-40, 25}, -135, 0.75f, true}},
};

struct LayerCase {
    const char* name;
    const char* layers;  // a part's layers; any but the last have opacity 0 and are not drawn
};

// Each case has one visible layer, so the measured area and box belong to that layer alone. Most
// shapes sit off the pivot or are lopsided, because one centred on it could look right after a
// wrong mirror or turn. In the last case the hidden circle is there only as the clip shape.
const LayerCase kLayers[] = {
    {"rounded rect with a gradient and an outline", R"({"type": "rect", "rect": [0, 0, 40, 20], "radius": 4,
        "fill": {"from": [0, 20], "to": [0, 0], "stops": [{"color": "#c0c0c0"}, {"color": "#202020"}]},
        "outline": {"color": "#000000", "width": 1}})"},
    {"plain rect off the pivot", R"({"type": "rect", "rect": [25, 2, 12, 5], "fill": "#ffffff"})"},
    {"circle", R"({"type": "circle", "center": [35, 15], "radius": 2, "fill": "#ff0000",
        "outline": {"color": "#000000", "width": 0.5}})"},
    {"arc of a ring", R"({"type": "ring", "center": [10, 10], "inner": 2, "outer": 5, "start": 10, "end": 120,
        "fill": "#ffffff", "outline": {"color": "#000000", "width": 0.5}})"},
    {"full ring", R"({"type": "ring", "center": [30, 10], "inner": 1, "outer": 3, "fill": "#ffffff"})"},
    {"bent stroke with round caps", R"({"type": "stroke", "points": [[5, 5], [15, 8], [25, 3]], "width": 1.5,
        "cap": "round", "fill": "#ffffff"})"},
    {"concave polygon with two holes", R"({"type": "polygon", "points": [[0, 0], [30, 0], [30, 8], [12, 8],
        [12, 20], [0, 20]], "holes": [[[2, 2], [8, 2], [8, 6], [2, 6]], [[3, 10], [9, 10], [6, 16]]],
        "fill": "#ffffff", "outline": {"color": "#000000", "width": 0.5}})"},
    {"clipped pattern", R"({"type": "circle", "id": "body", "center": [20, 10], "radius": 9, "fill": "#000000",
        "opacity": 0}, {"type": "rect", "rect": [20, 0, 20, 20], "clip": "body",
        "fill": {"from": [20, 0], "to": [40, 0], "stops": [{"color": "#ffffff"}, {"color": "#000000"}]}})"},
};

// Each of the 56 pairs of layer and placement is drawn in two ways: composed into a picture and
// then drawn, and drawn directly through PlacementMap. The second way never touches the composer,
// so a mistake there cannot cancel itself out.
TEST(SpriteComposerTest, EveryLayerLandsWhereItsPlacementPutsIt) {
    const Vector2 size{400, 300};
    const Vector2 pivot{0.5f, 0.25f};
    // The pivot is a fraction of the size, giving (200, 75) in units. The two fractions differ, so
    // mixing up the axes would show.
    const Vector2 picturePivot{size.x * pivot.x, size.y * pivot.y};
    // Both drawn 20 times larger than a unit, so that curves are cut finely either way.
    const float zoom = 20.0f;
    for (const LayerCase& layer : kLayers) {
        const VectorSprite part = Part(layer.layers);
        for (const PlacementCase& c : kPlacements) {
            SCOPED_TRACE(std::string(layer.name) + ", " + c.name);
            SpriteComposer composer;
            composer.Add(part, c.placement);
            const SpriteLoadResult composed = composer.Compose(size, pivot);
            ASSERT_TRUE(composed.Ok()) << composed.error;
            const VectorSprite& picture = *composed.sprite;
            EXPECT_EQ(picture.Size(), size);
            EXPECT_EQ(picture.Pivot(), pivot);
            // Hidden layers count too: the clipped pattern must come out as two layers, although
            // only one is drawn.
            ASSERT_EQ(picture.Layers().size(), part.Layers().size());

            const Affine2D map = PlacementMap(part, c.placement, picturePivot);
            DrawList mine;
            DrawList reference;
            DrawSprite(mine, picture, Affine2D::Scale({zoom, zoom}));
            // The zoom stands leftmost so that it acts last: the map works in picture units, and
            // both lists end up in the same pixels.
            DrawSprite(reference, part, Affine2D::Scale({zoom, zoom}) * map);
            const Drawn a = Measure(mine);
            const Drawn b = Measure(reference);
            // The tolerance is a share of the area, 0.2 percent, so small and large shapes are
            // held to the same standard.
            EXPECT_NEAR(a.area, b.area, b.area * 2e-3);
            // The reference's outlines are offset from chords cut at a quarter pixel, which puts
            // their corners up to a few tenths of a pixel out; misplaced shapes are units out.
            const float near = 0.05f * zoom;
            // The tolerance comes to 1 pixel, a twentieth of a unit at this zoom.
            EXPECT_NEAR(a.box.x, b.box.x, near);
            EXPECT_NEAR(a.box.y, b.box.y, near);
            EXPECT_NEAR(a.box.width, b.box.width, near);
            EXPECT_NEAR(a.box.height, b.box.height, near);

            // Bounds hold what is drawn.
            const Rect bounds = picture.Bounds();
            // Bounds are in picture units and the measured box in pixels, hence the zoom. The
            // checks are one-sided: bounds may be larger than the drawing but not smaller, apart
            // from a hundredth of a pixel for rounding.
            EXPECT_LE(bounds.x * zoom, a.box.x + 1e-2f);
            EXPECT_GE((bounds.x + bounds.width) * zoom, a.box.x + a.box.width - 1e-2f);
            EXPECT_LE(bounds.y * zoom, a.box.y + 1e-2f);
            EXPECT_GE((bounds.y + bounds.height) * zoom, a.box.y + a.box.height - 1e-2f);

            // Mirrored or not, polygons run counter-clockwise round the outside and clockwise
            // round their holes, and their triangles counter-clockwise, as loaded ones do.
            for (const SpriteLayer& l : picture.Layers()) {
                if (l.kind == ShapeKind::Polygon) {
                    // A mirror reverses the direction of a point list: (0, 0), (1, 0), (0, 1) has
                    // a doubled area of 1, but with x negated it is -1. A mirrored polygon
                    // therefore passes only if its points have been put back in counter-clockwise
                    // order.
                    EXPECT_GT(TwiceSignedArea(l.points), 0.0);
                    for (const std::vector<Vector2>& hole : l.holes) {
                        EXPECT_LT(TwiceSignedArea(hole), 0.0);
                    }
                }
                if (l.kind == ShapeKind::Polygon || l.kind == ShapeKind::Mesh) {
                    // Triangle indices count through the outline's points first and then through
                    // each hole in turn, so the lists are joined in that order. With six outline
                    // points, index 6 is the first corner of the first hole.
                    std::vector<Vector2> all = l.points;
                    for (const std::vector<Vector2>& hole : l.holes) {
                        all.insert(all.end(), hole.begin(), hole.end());
                    }
                    for (std::size_t i = 0; i + 2 < l.triangles.size(); i += 3) {
                        const Vector2 p = all[l.triangles[i]];
                        const Vector2 q = all[l.triangles[i + 1]];
                        const Vector2 r = all[l.triangles[i + 2]];
                        const double turn = (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
                                            (static_cast<double>(r.x) - p.x) * (static_cast<double>(q.y) - p.y);
                        // The comparison is strict, so a triangle squashed to no area fails as
                        // well as one that runs clockwise.
                        ASSERT_GT(turn, 0.0) << "triangle " << i / 3;
                    }
                }
            }
        }
    }
}

// The same four-layer part is added twice, so layers 0 to 3 come from the first placement and 4 to
// 7 from the second.
TEST(SpriteComposerTest, ShapesKeepTheirKindAndTheirNumbers) {
    const VectorSprite part = Part(R"({"type": "rect", "rect": [0, 0, 40, 20], "radius": 3,
        "fill": {"from": [0, 20], "to": [0, 0], "stops": [{"color": "#ffffff"}, {"color": "#000000"}]}},
        {"type": "circle", "center": [35, 15], "radius": 2, "fill": "#ff0000"},
        {"type": "stroke", "points": [[5, 5], [15, 5]], "width": 1, "fill": "#ffffff"},
        {"type": "rect", "rect": [0, 0, 40, 20], "outline": {"color": "#000000", "width": 0.5}})");
    SpriteComposer composer;
    composer.Add(part, {{100, 50}, 90, 2, false});
    composer.Add(part, {{-100, -50}, 30, 0.5f, true});
    const SpriteLoadResult composed = composer.Compose({400, 300});
    ASSERT_TRUE(composed.Ok()) << composed.error;
    const auto& layers = composed.sprite->Layers();
    ASSERT_EQ(layers.size(), 8u);
    // Compose was given no pivot here, and the expected numbers put it in the picture's middle.
    const Vector2 pivot{200, 150};

    // A quarter turn keeps a rect a rect: 40 by 20 about the pivot (10, 10), turned and doubled.
    EXPECT_EQ(layers[0].kind, ShapeKind::Rect);
    // From its pivot the rect spans -10..30 by -10..10. A quarter turn takes (x, y) to (-y, x),
    // giving -10..10 by -10..30, and doubling gives -20..20 by -20..60. Moved to (300, 200), its
    // lower left corner is (280, 180).
    EXPECT_EQ(layers[0].rect, (Rect{pivot.x + 100 - 20, pivot.y + 50 - 20, 40, 80}));
    EXPECT_FLOAT_EQ(layers[0].cornerRadius, 6.0f);
    // The gradient turns with it: light at the top becomes light at the left.
    EXPECT_EQ(layers[0].fill.from, (Vector2{pivot.x + 100 - 20, pivot.y + 50 - 20}));
    // The end point (0, 0) is (-10, -10) from the pivot, (10, -10) after the turn and (20, -20)
    // once doubled, so it lands at (320, 180).
    EXPECT_EQ(layers[0].fill.to, (Vector2{pivot.x + 100 + 20, pivot.y + 50 - 20}));
    // The sampled point: the circle's centre (25, 5) from the pivot, turned a quarter and doubled.
    EXPECT_EQ(layers[1].kind, ShapeKind::Circle);
    EXPECT_EQ(layers[1].center, (Vector2{pivot.x + 100 - 10, pivot.y + 50 + 50}));
    EXPECT_FLOAT_EQ(layers[1].radius, 4.0f);
    // Stroke and outline widths are lengths too, so they double along with the shape: 1 becomes 2
    // and 0.5 becomes 1.
    EXPECT_FLOAT_EQ(layers[2].width, 2.0f);
    EXPECT_FLOAT_EQ(layers[3].outline.width, 1.0f);

    // Turned off the axes, a rect becomes a polygon; mirrored, the circle's centre goes to the
    // pivot's other side before the turn.
    EXPECT_EQ(layers[4].kind, ShapeKind::Polygon);
    // This rect has an outline and no fill, and it must change kind all the same.
    EXPECT_EQ(layers[7].kind, ShapeKind::Polygon);
    EXPECT_FLOAT_EQ(layers[6].width, 0.5f);
    const float r = 30.0f * kDegToRad;
    // The centre is (25, 5) from the part's pivot; mirrored and halved it is (-12.5, 2.5). The 30
    // degree turn makes that about (-12.08, -4.09), so the circle ends up near (87.92, 95.91).
    const Vector2 mirrored{-25.0f * 0.5f, 5.0f * 0.5f};
    EXPECT_NEAR(layers[5].center.x, pivot.x - 100 + mirrored.x * std::cos(r) - mirrored.y * std::sin(r), 1e-4f);
    EXPECT_NEAR(layers[5].center.y, pivot.y - 50 + mirrored.x * std::sin(r) + mirrored.y * std::cos(r), 1e-4f);
}

// Adding a part without a palette keeps its slots open for recolouring at draw time, while adding
// it with one fixes its colours on the spot.
TEST(SpriteComposerTest, PaletteSlotsAreBakedOrKeptByName) {
    const VectorSprite frame = Part(R"({"type": "rect", "rect": [0, 0, 40, 20], "fill": "$body"},
        {"type": "rect", "rect": [0, 15, 40, 5], "fill": "$trim"})",
                                    "frame", R"("palette": {"body": "#202020", "trim": "#c0a040"}, )");
    // The grip's "body" has the same colour as the frame's, which lets the two merge. It stands
    // second in the grip's own palette, so its index has to be renumbered when the tables are
    // joined.
    const VectorSprite grip = Part(R"({"type": "rect", "rect": [0, 0, 10, 20], "fill": "$grip"},
        {"type": "rect", "rect": [10, 0, 10, 20], "fill": {"from": [10, 0], "to": [40, 0],
         "stops": [{"color": "$body"}, {"color": "#000000"}]}})",
                                   "grip", R"("palette": {"grip": "#303030", "body": "#202020"}, )");
    const Color gold = Color::FromHex(0xd4af37);
    // Only "body" is set, so "trim" shows what happens to a slot the palette does not mention.
    Palette edition;
    edition.Set("body", gold);

    {
        SCOPED_TRACE("both kept");
        SpriteComposer composer;
        composer.Add(frame);
        composer.Add(grip);
        const SpriteLoadResult composed = composer.ComposeFitted();
        ASSERT_TRUE(composed.Ok()) << composed.error;
        const VectorSprite& picture = *composed.sprite;
        // One table, each slot once, in the order the parts brought them.
        ASSERT_EQ(picture.Slots().size(), 3u);
        EXPECT_EQ(picture.Slots()[0].first, "body");
        EXPECT_EQ(picture.Slots()[1].first, "trim");
        EXPECT_EQ(picture.Slots()[2].first, "grip");
        EXPECT_EQ(picture.Layers()[0].fill.solid.slot, 0);
        EXPECT_EQ(picture.Layers()[2].fill.solid.slot, 2);
        EXPECT_EQ(picture.Layers()[3].fill.stops[0].color.slot, 0) << "the grip's body is the frame's body";
        // So one palette recolours both parts.
        DrawList list;
        // The palette is applied while drawing and the picture itself stays as composed. One entry
        // for "body" reaches both parts because their layers share slot 0.
        DrawSprite(list, picture, Affine2D{}, Color::White(), &edition);
        int golden = 0;
        for (const DrawVertex& v : list.Vertices()) {
            // Only vertices of exactly the gold colour count; those further along the gradient are
            // blended towards black and do not.
            golden += v.color == gold ? 1 : 0;
        }
        EXPECT_GE(golden, 4 + 2) << "the frame's four corners and the gradient's two at its start";
    }
    {
        SCOPED_TRACE("the frame baked");
        SpriteComposer composer;
        // The frame's "body" turns gold here while the grip's stays an open slot of #202020. They
        // do not clash, because a baked part brings no slots into the picture.
        composer.Add(frame, {}, edition);
        composer.Add(grip);
        const SpriteLoadResult composed = composer.ComposeFitted();
        ASSERT_TRUE(composed.Ok()) << composed.error;
        const VectorSprite& picture = *composed.sprite;
        ASSERT_EQ(picture.Slots().size(), 2u) << "only the grip's slots";
        EXPECT_EQ(picture.Slots()[0].first, "grip");
        const PaintColor& body = picture.Layers()[0].fill.solid;
        const PaintColor& trim = picture.Layers()[1].fill.solid;
        // A slot of -1 marks a fixed colour, which no palette given at draw time can change.
        EXPECT_EQ(body.slot, -1);
        EXPECT_EQ(body.color, gold);
        EXPECT_EQ(trim.slot, -1);
        EXPECT_EQ(trim.color, Color::FromHex(0xc0a040)) << "a slot the palette leaves alone keeps its colour";
        // With the frame's slots gone, "grip" takes index 0 and "body" index 1, where it was 0
        // when both parts kept theirs.
        EXPECT_EQ(picture.Layers()[3].fill.stops[0].color.slot, 1);
    }
    {
        SCOPED_TRACE("two colours for one slot");
        // The joined table holds one default colour per name, so #ff0000 and #202020 cannot both
        // stand for "body".
        const VectorSprite red = Part(R"({"type": "rect", "rect": [0, 0, 4, 4], "fill": "$body"})", "magazine",
                                      R"("palette": {"body": "#ff0000"}, )");
        SpriteComposer composer;
        composer.Add(frame);
        composer.Add(red);
        const SpriteLoadResult composed = composer.Compose({100, 100});
        EXPECT_FALSE(composed.Ok());
        EXPECT_EQ(composed.error,
                  "part 1 (magazine): the palette slot \"body\" is #ff0000 here but #202020 in part 0 (frame)");
        // Baking one of them settles it.
        SpriteComposer baked;
        baked.Add(frame);
        // An empty palette is not the same as none: it still bakes the part, using the part's own
        // #ff0000, and so takes its "body" out of the shared table.
        baked.Add(red, {}, Palette{});
        EXPECT_TRUE(baked.Compose({100, 100}).Ok());
    }
}

TEST(SpriteComposerTest, FittedPicturesHoldWhatThePartsDraw) {
    const VectorSprite block = Part(R"({"type": "rect", "rect": [0, 0, 40, 20], "fill": "#ffffff"})", "block");
    const VectorSprite dot = Part(R"({"type": "circle", "center": [10, 10], "radius": 5, "fill": "#ffffff"})", "dot");
    SpriteComposer composer;
    composer.Add(block, {{0, 0}, 0, 1, false});   // covers -10..30 by -10..10 about the origin
    composer.Add(dot, {{100, 40}, 0, 2, false});  // the dot's centre is its pivot: a disc of radius 10
    // The block reaches -10..30 by -10..10 and the dot 90..110 by 30..50, so the two together set
    // the picture's extent.
    const SpriteLoadResult fitted = composer.ComposeFitted(5);
    ASSERT_TRUE(fitted.Ok()) << fitted.error;
    const VectorSprite& picture = *fitted.sprite;
    // -10..110 across and -10..50 up, with 5 to spare all round.
    EXPECT_EQ(picture.Size(), (Vector2{130, 70}));
    // The placements' origin becomes the picture's pivot: the parts start 10 to the left of it and
    // below it, and the margin adds 5, so it sits 15 in from both edges.
    EXPECT_NEAR(picture.PivotPoint().x, 15.0f, 1e-4f);
    EXPECT_NEAR(picture.PivotPoint().y, 15.0f, 1e-4f);
    // Bounds take in the margin, although the parts draw only 5..125 by 5..65.
    EXPECT_EQ(picture.Bounds(), (Rect{0, 0, 130, 70}));
    // The dot's position (100, 40) is counted from the pivot at (15, 15).
    EXPECT_EQ(picture.Layers()[1].center, (Vector2{115, 55}));

    struct Broken {
        const char* name;
        SpritePlacement placement;
        const char* error;
    };
    // A value that is not a number needs its own cases: every ordering comparison with it is
    // false, so a check written as "scale <= 0" would let it through.
    const Broken broken[] = {
        {"no scale", {{0, 0}, 0, 0, false}, "part 0 (block): the scale must be above 0"},
        {"a scale that is not a number",
         {{0, 0}, 0, std::nanf(""), false},
         "part 0 (block): the scale must be above 0"},
        {"a position that is not a number", {{std::nanf(""), 0}, 0, 1, false}, "part 0 (block): the placement"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        SpriteComposer bad;
        bad.Add(block, b.placement);
        const SpriteLoadResult result = bad.ComposeFitted();
        EXPECT_FALSE(result.Ok());
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The text after "the placement" in the last case is left open.
        EXPECT_EQ(result.error.rfind(b.error, 0), 0u) << result.error;
    }
    EXPECT_FALSE(SpriteComposer().ComposeFitted(5).Ok()) << "nothing to fit";
    // These parts composed well above, so the width of 0 alone has to cause the failure, even
    // beside a valid height.
    EXPECT_FALSE(composer.Compose({0, 10}).Ok()) << "no size";
}

}  // namespace
