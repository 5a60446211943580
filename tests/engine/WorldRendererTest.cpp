// The world pass: sprite renderers seen through orthographic and perspective cameras land on
// the expected pixels (as triangles, or whole where the list asks for sprites whole),
// drawables are ordered by sorting layer, order in layer and creation, cameras by depth into
// their own viewports with only the layers of their masks, and what is hidden or behind a camera
// is not drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"
#include "engine/WorldRenderer.h"

using namespace engine;

namespace {

// Each test builds a small scene inside a Runtime, runs the world pass into a fresh DrawList and
// checks the vertices and commands recorded there, so no window or backend takes part. The
// fixture's helpers return references, which a test changes between draws to see the next list
// follow. Positions are screen pixels with the origin at the bottom-left, and the expected numbers
// count on a 1920x1080 screen. The sprite drawn is a plain square of 100 by 100 units, one world
// unit across at the default scale, so its corners can be worked out by hand. Destroying an object
// is followed by a frame before the next draw.
VectorSprite Square(const char* pivot = "[0.5, 0.5]") {
    const SpriteLoadResult result =
        VectorSprite::FromText(std::string(R"({"size": [100, 100], "pivot": )") + pivot +
                                   R"(, "layers": [{"type": "rect", "rect": [0, 0, 100, 100], "fill": "#ffffff"}]})",
                               "square.json");
    EXPECT_TRUE(result.Ok()) << result.error;
    return *result.sprite;
}

// The limits start inside out, so the first vertex replaces all four. A list with no vertices
// leaves them that way, with a width of about -2e9, which no size check here would accept.
struct Box {
    float left = 1e9f;
    float bottom = 1e9f;
    float right = -1e9f;
    float top = -1e9f;
};

// Covers the vertices of the whole list, whatever sprite or camera they came from. It measures one
// sprite only when a single one is drawn; the viewport test splits the list by index instead.
Box BoundsOf(const DrawList& list) {
    Box box;
    for (const DrawVertex& v : list.Vertices()) {
        box.left = std::min(box.left, v.position.x);
        box.bottom = std::min(box.bottom, v.position.y);
        box.right = std::max(box.right, v.position.x);
        box.top = std::max(box.top, v.position.y);
    }
    return box;
}

struct WorldRendererTest : ::testing::Test {
    Runtime rt;
    // Renderers are given the address of this member, so it has to stay in place for as long as
    // they draw.
    VectorSprite square = Square();

    // Leaves the projection to the caller, which sets it through the returned reference. The tests
    // put cameras at a negative z, and sprites at larger z are in front of them.
    Camera& MakeCamera(Vector3 position, const char* name = "camera") {
        SceneObject& object = rt.scene().CreateObject(name);
        object.transform().SetPosition(position);
        return object.AddComponent<Camera>();
    }

    // Stores the address of the sprite, so pass a named one that outlives the draws and not a
    // temporary.
    SpriteRenderer& MakeSprite(Vector3 position, const VectorSprite& sprite, Color color = Color::White()) {
        SceneObject& object = rt.scene().CreateObject("sprite");
        object.transform().SetPosition(position);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = &sprite;
        renderer.color = color;
        return renderer;
    }

    // Calls the world pass directly without running a frame. Changes to a component's fields or an
    // object's active state therefore show at once, with no time passing in between.
    DrawList Draw() {
        DrawList list;
        rt.world().Draw(list);
        return list;
    }
};

TEST_F(WorldRendererTest, OrthographicCameraPlacesSpritesByPixelsPerUnit) {
    MakeCamera({0, 0, -10}).SetOrthographic(5, 0.3f, 100);
    MakeSprite({2, 1, 0}, square);
    // 1080 pixels show 10 units: 108 pixels a unit; the 100-unit sprite is one unit across.
    const Box box = BoundsOf(Draw());
    // The centre lands at x = 960 + 216 = 1176, so the sides are at 1122 and 1230. One unit up
    // adds 108 to y, giving 594 to 702, which also shows that y grows upwards.
    EXPECT_NEAR(box.left, 960 + 2 * 108 - 54, 1e-3);
    EXPECT_NEAR(box.right, 960 + 2 * 108 + 54, 1e-3);
    EXPECT_NEAR(box.bottom, 540 + 108 - 54, 1e-3);
    EXPECT_NEAR(box.top, 540 + 108 + 54, 1e-3);
}

TEST_F(WorldRendererTest, PivotAndFlipPlaceTheSpriteAroundItsOrigin) {
    // An x pivot of 0 puts the origin on the left edge, at middle height, so the whole sprite lies
    // to the right of its object until it is flipped.
    const VectorSprite leftPivot = Square("[0, 0.5]");
    MakeCamera({0, 0, -10}).SetOrthographic(5, 0.3f, 100);
    SpriteRenderer& renderer = MakeSprite({0, 0, 0}, leftPivot);
    renderer.pixelsPerUnit = 50;  // two units across: 216 pixels
    Box box = BoundsOf(Draw());
    EXPECT_NEAR(box.left, 960, 1e-3);
    EXPECT_NEAR(box.right, 960 + 216, 1e-3);
    renderer.flipX = true;
    box = BoundsOf(Draw());
    // The flip mirrors about the pivot and not about the sprite's middle: what covered 960 to 1176
    // now covers 744 to 960.
    EXPECT_NEAR(box.left, 960 - 216, 1e-3);
    EXPECT_NEAR(box.right, 960, 1e-3);
    const Rect local = renderer.LocalRect();
    // The local rectangle is in world units and follows the flip: x runs from -2 to 0 and y from
    // -1 to 1.
    EXPECT_FLOAT_EQ(local.x, -2.0f);
    EXPECT_FLOAT_EQ(local.width, 2.0f);
    EXPECT_FLOAT_EQ(local.y, -1.0f);
}

// Checks two routes to the screen against each other instead of against fixed numbers. The camera
// is off centre and tilted, and the sprite turned on two axes and stretched, so every part of the
// transform affects the result.
TEST_F(WorldRendererTest, PerspectiveCameraAgreesWithItsOwnScreenPoints) {
    Camera& camera = MakeCamera({0.5f, 1, -6});
    camera.SetPerspective(50, 0.3f, 100);
    camera.transform().SetEulerAngles({8, -5, 0});
    SpriteRenderer& renderer = MakeSprite({1, 0.5f, 4}, square);
    renderer.transform().SetEulerAngles({0, 35, 10});
    renderer.transform().SetLocalScale({1.5f, 1, 1});
    const DrawList list = Draw();
    ASSERT_EQ(list.Vertices().size(), 4u);
    for (const Vector3 corner :
         {Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{0.5f, 0.5f, 0}, Vector3{-0.5f, 0.5f, 0}}) {
        // The corners are half a unit from the central pivot because 100 units at the default
        // scale make one world unit. TransformPoint then adds the object's scale, turn and
        // position.
        const Vector3 expected = camera.WorldToScreenPoint(renderer.transform().TransformPoint(corner));
        // Any vertex may match, so the test does not depend on the corner the sprite's outline
        // starts from.
        const bool found = std::any_of(list.Vertices().begin(), list.Vertices().end(), [&](const DrawVertex& v) {
            return std::abs(v.position.x - expected.x) < 0.05f && std::abs(v.position.y - expected.y) < 0.05f;
        });
        EXPECT_TRUE(found) << "no vertex at " << expected.x << ", " << expected.y;
    }
}

TEST_F(WorldRendererTest, SpritesBehindTheCameraOrReachingPastItAreSkipped) {
    MakeCamera({0, 0, -10}).SetPerspective(60, 0.3f, 100);
    MakeSprite({0, 0, -12}, square);  // wholly behind
    SpriteRenderer& across = MakeSprite({0, 0, -10}, square);
    across.transform().SetEulerAngles({0, 90, 0});  // its plane runs through the camera
    // At 10 pixels per unit the sprite is 10 units across, so once turned it reaches from z = -15
    // to z = -5, half of it in front of the camera. It is still left out whole, not cut at the
    // near plane.
    across.pixelsPerUnit = 10;
    EXPECT_EQ(Draw().TriangleCount(), 0u);
    // Shows that the camera does draw, so the zero above comes from the skipped sprites.
    MakeSprite({0, 0, 0}, square);
    EXPECT_EQ(Draw().TriangleCount(), 2u);
}

TEST_F(WorldRendererTest, DrawOrderIsSortingLayerThenOrderThenCreation) {
    MakeCamera({0, 0, -10}).SetOrthographic(5, 0.3f, 100);
    struct Made {
        const char* name;
        int layer;
        int order;
        bool particles;
    };
    // F comes first for its layer of -2, its order of 100 counting only within that layer. In
    // layer 0, D (-1) precedes B and C (tied at 5, so creation decides) and then E (7). A, in
    // layer 1, is last. E is a particle system, so both kinds of drawable must share one ordering.
    const Made made[] = {
        {"A", 1, 0, false},  {"B", 0, 5, false}, {"C", 0, 5, false},
        {"D", 0, -1, false}, {"E", 0, 7, true},  {"F", -2, 100, false},
    };
    // Holds the sprites only, so E has no entry: indices 0 to 4 are A, B, C, D and F.
    std::vector<SpriteRenderer*> sprites;
    for (std::size_t i = 0; i < std::size(made); ++i) {
        // Each drawable is known by its colour's red channel.
        const Color color{static_cast<float>(i + 1) / 10.0f, 0, 0, 1};
        if (made[i].particles) {
            ParticleSystem& system = rt.scene().CreateObject(made[i].name).AddComponent<ParticleSystem>();
            system.sortingLayer = made[i].layer;
            system.orderInLayer = made[i].order;
            system.SetStartColor(color);
            system.colorEnd = Color::White();
            // One particle is enough to put E's colour into the list.
            system.Emit(1);
        } else {
            SpriteRenderer& renderer = MakeSprite({0, 0, 0}, square, color);
            renderer.sortingLayer = made[i].layer;
            renderer.orderInLayer = made[i].order;
            sprites.push_back(&renderer);
        }
    }
    // Draws again on each call and turns each run of vertices with the same red into one letter.
    // It reads vertices in the order they were added, so a drawable whose vertices were split up
    // would show its letter twice. The start value of -1 matches no colour.
    const auto order = [&] {
        std::string names;
        float last = -1.0f;
        const DrawList list = Draw();
        for (const DrawVertex& v : list.Vertices()) {
            if (v.color.r != last) {
                last = v.color.r;
                // Red 0.3 gives 3 and so entry 2, which is C. Rounding absorbs the small error of
                // the float, where cutting off could land on the neighbour.
                names += made[static_cast<std::size_t>(std::lround(last * 10.0f)) - 1].name;
            }
        }
        return names;
    };
    EXPECT_EQ(order(), "FDBCEA");
    // Changing a layer takes effect on the next frame's drawing.
    sprites[0]->sortingLayer = -5;
    EXPECT_EQ(order(), "AFDBCE");
    // Drawables leaving and coming back keep their place: B still draws before C.
    sprites[1]->object().SetActive(false);
    sprites[3]->object().SetActive(false);
    EXPECT_EQ(order(), "AFCE");
    sprites[1]->object().SetActive(true);
    sprites[3]->object().SetActive(true);
    // B and C tie on layer and order, so an ordering by time of activation would give AFDCBE here.
    EXPECT_EQ(order(), "AFDBCE");
    sprites[2]->object().Destroy();
    // The frame lets the destruction of C take effect before the draw. The entry for C in sprites
    // must not be used after this.
    rt.RunFrames(1);
    EXPECT_EQ(order(), "AFDBE");
}

TEST_F(WorldRendererTest, CamerasDrawByDepthIntoTheirViewports) {
    Camera& inset = MakeCamera({0, 0, -10}, "inset");
    inset.SetOrthographic(5, 0.3f, 100);
    // The inset is created first but has to draw second, so its depth must outweigh creation
    // order. The main camera keeps its default depth.
    inset.SetDepth(2);
    // The viewport is in fractions of the screen: 0.75 of 1920 by 1080 is the corner (1440, 810),
    // and 0.25 is the size 480 by 270 expected of the clip.
    inset.SetViewport(Rect{0.75f, 0.75f, 0.25f, 0.25f});
    inset.SetPixelSize(Vector2{480, 270});
    Camera& main = MakeCamera({0, 0, -10}, "main");
    main.SetOrthographic(5, 0.3f, 100);
    MakeSprite({0, 0, 0}, square);

    const DrawList list = Draw();
    const auto& commands = list.Commands();
    // The main camera fills the screen and needs no clip, so it adds one command. The inset's
    // triangles sit between a push and a pop.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, DrawCommandKind::Triangles);
    ASSERT_EQ(commands[1].kind, DrawCommandKind::PushClip);
    EXPECT_EQ(commands[1].rect, (Rect{1440, 810, 480, 270}));
    EXPECT_EQ(commands[2].kind, DrawCommandKind::Triangles);
    EXPECT_EQ(commands[3].kind, DrawCommandKind::PopClip);

    // The main camera's square first, full size; then the inset's, a quarter as large at its centre.
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    Box first;
    Box second;
    for (std::uint32_t i = 0; i < idx.size(); ++i) {
        // A command counts indices, not vertices, so the split walks the index list: the first
        // command's share is the main camera's and the rest the inset's.
        Box& box = i < commands[0].indexCount ? first : second;
        const Vector2 p = v[idx[i]].position;
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
    }
    EXPECT_NEAR(first.right - first.left, 108, 1e-3);
    // The inset shows the same 10 units in 270 pixels, 27 pixels a unit against the main camera's
    // 108.
    EXPECT_NEAR(second.right - second.left, 27, 1e-3);
    EXPECT_NEAR((second.left + second.right) / 2, 1440 + 240, 1e-3);
    EXPECT_NEAR((second.bottom + second.top) / 2, 810 + 135, 1e-3);
}

// A backend that keeps pictures of sprites asks for sprites whole: an orthographic view, or a
// perspective one the sprite faces square-on, lays it flat on the screen; a sprite turned away
// from a perspective camera comes whole with its projection, for the backend to draw.
TEST_F(WorldRendererTest, AListThatKeepsSpritesWholeGetsThemWhole) {
    Camera& camera = MakeCamera({0.5f, 1, -6});
    SpriteRenderer& renderer = MakeSprite({1, 0.5f, 4}, square);
    const struct {
        const char* name;
        bool perspective;
        Vector3 turn;  // of the sprite, degrees
        bool whole;
    } cases[] = {
        {"orthographic, turned and scaled", false, {0, 0, 25}, true},
        {"orthographic, turned out of the view", false, {0, 40, 0}, true},
        {"perspective, square-on", true, {0, 0, -10}, true},
        {"perspective, turned away", true, {0, 35, 10}, false},
    };
    for (const auto& c : cases) {
        if (c.perspective) {
            camera.SetPerspective(50, 0.3f, 100);
        } else {
            camera.SetOrthographic(5, 0.3f, 100);
        }
        renderer.transform().SetEulerAngles(c.turn);
        renderer.transform().SetLocalScale({1.5f, 1.5f, 1});
        // Draws the same scene twice, as triangles for reference and then with sprites kept, so
        // each case compares the two forms of one view.
        DrawList triangles;
        rt.world().Draw(triangles);
        DrawList kept;
        // Has to be set before drawing, since the list's setting decides what form a sprite is
        // recorded in.
        kept.KeepSpritesWhole(true);
        rt.world().Draw(kept);
        ASSERT_EQ(triangles.TriangleCount(), 2u) << c.name;
        if (!c.whole) {
            ASSERT_EQ(kept.Commands().size(), 1u) << c.name;
            ASSERT_EQ(kept.Commands()[0].kind, DrawCommandKind::ProjectedSprite) << c.name;
            EXPECT_EQ(kept.TriangleCount(), 0u) << c.name;
            // Its projection draws the very triangles the list without it got.
            const ProjectedSpriteDraw& draw = kept.ProjectedSpriteAt(kept.Commands()[0].spriteIndex);
            DrawList again;
            ASSERT_TRUE(engine::DrawSpriteProjected(again, *draw.sprite, draw.toClip, draw.viewport, draw.tint,
                                                    draw.palette))
                << c.name;
            ASSERT_EQ(again.Vertices().size(), triangles.Vertices().size()) << c.name;
            for (std::size_t i = 0; i < again.Vertices().size(); ++i) {
                // Compares vertex by vertex, so the order must match as well as the positions.
                EXPECT_LT(Vector2::Distance(again.Vertices()[i].position, triangles.Vertices()[i].position), 1e-3f)
                    << c.name;
            }
            continue;
        }
        ASSERT_EQ(kept.Commands().size(), 1u) << c.name;
        ASSERT_EQ(kept.Commands()[0].kind, DrawCommandKind::Sprite) << c.name;
        EXPECT_EQ(kept.TriangleCount(), 0u) << c.name;
        const SpriteDraw& draw = kept.SpriteAt(kept.Commands()[0].spriteIndex);
        // The command holds the sprite's address, so the sprite has to live until the list has
        // been used.
        EXPECT_EQ(draw.sprite, &square) << c.name;
        // Its map takes the sprite's corners exactly where the triangles have them.
        for (const Vector2 corner : {Vector2{0, 0}, Vector2{100, 0}, Vector2{100, 100}, Vector2{0, 100}}) {
            // The map starts from the sprite's own units, 0 to 100, so pivot, scale, object
            // transform and camera are all folded into it.
            const Vector2 p = draw.toScreen.Apply(corner);
            const bool found =
                std::any_of(triangles.Vertices().begin(), triangles.Vertices().end(),
                            [&](const DrawVertex& v) { return Vector2::Distance(v.position, p) < 0.01f; });
            EXPECT_TRUE(found) << c.name << ": no vertex at " << p.x << ", " << p.y;
        }
    }
}

// A scope's inset shows the scenery without the overlay drawn in front of it; layers outside 0 to
// 31 go with the nearest end of the mask.
TEST_F(WorldRendererTest, ACameraDrawsOnlyTheSortingLayersOfItsMask) {
    Camera& inset = MakeCamera({0, 0, -10}, "inset");
    inset.SetOrthographic(5, 0.3f, 100);
    // Layer -4 is judged by bit 0 and layer 40 by bit 31, both set, so both are drawn. Layers 2
    // and 10 have their own bits, which are clear.
    inset.SetLayerMask((1u << 0) | (1u << 3) | (1u << 31));
    const struct {
        int layer;
        bool drawn;
    } cases[] = {{-4, true}, {0, true}, {2, false}, {3, true}, {10, false}, {31, true}, {40, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(inset.DrawsLayer(c.layer), c.drawn) << "layer " << c.layer;
    }
    SpriteRenderer& scenery = MakeSprite({0, 0, 0}, square);
    scenery.sortingLayer = 3;
    // Placed two units to the right so that drawing it would widen the bounds: together the
    // squares span 906 to 1230, 324 pixels, against 108 for one.
    SpriteRenderer& overlay = MakeSprite({2, 0, 0}, square);
    overlay.sortingLayer = 10;
    const Box drawn = BoundsOf(Draw());
    EXPECT_NEAR(drawn.right - drawn.left, 108, 1e-3);  // the scenery's square alone
    inset.SetLayerMask(0xffffffffu);
    const Box both = BoundsOf(Draw());
    EXPECT_GT(both.right - both.left, 200);
}

TEST_F(WorldRendererTest, OnlyActiveEnabledThingsAreDrawnAndTheFrameDrawsThem) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.SetOrthographic(5, 0.3f, 100);
    SpriteRenderer& renderer = MakeSprite({0, 0, 0}, square);
    // Goes through the frame's own drawing, where the other checks call the world pass directly.
    rt.BuildDrawList();
    EXPECT_EQ(rt.drawList().TriangleCount(), 2u) << "the world pass runs as part of the frame's drawing";

    renderer.object().SetActive(false);
    EXPECT_EQ(Draw().TriangleCount(), 0u);
    renderer.object().SetActive(true);
    EXPECT_EQ(Draw().TriangleCount(), 2u);
    renderer.color.a = 0;
    // A sprite with zero alpha adds no triangles at all. Each thing switched off here is switched
    // on again before the next check, so only one cause is tested at a time.
    EXPECT_EQ(Draw().TriangleCount(), 0u);
    renderer.color.a = 1;

    camera.object().SetActive(false);
    EXPECT_EQ(Draw().TriangleCount(), 0u) << "no camera, no world";
    camera.object().SetActive(true);

    renderer.object().Destroy();
    rt.RunFrames(1);
    EXPECT_EQ(Draw().TriangleCount(), 0u);
}

}  // namespace
