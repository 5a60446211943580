// Anchor and pivot layout of UI rectangles, scales in the hierarchy, and the letterboxed fit of
// the reference space to screens of other shapes.
#include <gtest/gtest.h>

#include <string>

#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/UiSpace.h"

using namespace engine;

namespace {

// Checks rectangle layout by building small hierarchies in a Runtime, giving objects a RectLayout
// and comparing the computed rectangles with numbers worked out by hand. A RectLayout lists the
// lower anchor, upper anchor, pivot, anchored position and size delta in that order, and a
// parent's rectangle is the input for its child's. The UiSpace tests need no scene: they start
// from a screen size and check the scale and offset that turn reference units into screen units.
// ExpectRect allows an error of 0.001 per component, and its label tells which table row failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// A rectangle placed by its bottom-left corner inside the whole reference space.
RectLayout At(Rect r) { return {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}}; }

}  // namespace

// The size is the anchor span times the parent's size plus the size delta. The pivot point sits at
// the pivot's fraction of the anchor span, moved by the anchored position, and the corner is that
// point minus pivot times size. For the off-centre pivot, the point is (100 + 200, 200 + 100) =
// (300, 300), so the corner is (300 - 0.25 * 80, 300 - 0.75 * 40) = (280, 270).
TEST(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangleInItsParent) {
    struct Case {
        const char* name;
        RectLayout layout;
        Rect expected;
    };
    // The parent spans x 100..900 and y 200..600.
    const Case cases[] = {
        {"centred point", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {450, 375, 100, 50}},
        {"stretched, inset by 10", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {110, 210, 780, 380}},
        {"bar across the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}}, {100, 530, 800, 60}},
        {"bottom-right corner", {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 30}}, {855, 205, 40, 30}},
        {"middle half, stretched in x",
         {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 20}},
         {300, 390, 400, 20}},
        {"off-centre pivot", {{0, 0}, {0, 0}, {0.25f, 0.75f}, {200, 100}, {80, 40}}, {280, 270, 80, 40}},
    };
    Runtime rt;
    auto& parent = rt.scene().CreateObject("parent");
    ExpectRect(parent.AddComponent<RectTransform>(At({100, 200, 800, 400})).ReferenceRect(), {100, 200, 800, 400},
               "parent");
    // The children pile up under one parent, which is fine because siblings do not affect each
    // other's layout.
    for (const Case& c : cases) {
        auto& child = rt.scene().CreateObject(c.name, &parent.transform()).AddComponent<RectTransform>(c.layout);
        ExpectRect(child.ReferenceRect(), c.expected, c.name);
        // With no scale in the hierarchy, Size() must agree with the rectangle, also where the
        // anchors stretch it: the inset row gives 800 - 20 = 780.
        EXPECT_NEAR(child.Size().x, c.expected.width, 1e-3f) << c.name;
        EXPECT_NEAR(child.Size().y, c.expected.height, 1e-3f) << c.name;
    }
}

// The parent has no parent of its own, so it is laid out in the 1920 by 1080 reference space,
// centred on (960, 540). The child's pivot is 50 to the right of that, at (1010, 540), which puts
// its corner at (1000, 530).
TEST(RectTransformTest, ScalesZoomAboutThePivotAndLocalPositionAddsToTheLayout) {
    Runtime rt;
    auto& parent = rt.scene().CreateObject("parent");
    parent.AddComponent<RectTransform>(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
    auto& child = rt.scene().CreateObject("child", &parent.transform());
    auto& rect =
        child.AddComponent<RectTransform>(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {20, 20}});
    ExpectRect(rect.ReferenceRect(), {1000, 530, 20, 20}, "unscaled");

    // The scale is set after the layouts were first read, so a rectangle kept from the earlier
    // call would fail here. The parent grows about its pivot, and the child's offset of 50 becomes
    // 100: its centre moves to 1060 and its corner to 1060 - 20 = 1040.
    parent.transform().SetLocalScale({2, 2, 1});
    ExpectRect(parent.GetComponent<RectTransform>()->ReferenceRect(), {760, 440, 400, 200}, "parent zoomed");
    ExpectRect(rect.ReferenceRect(), {1040, 520, 40, 40}, "child moves and grows with its parent");

    child.transform().SetLocalScale({0.5f, 0.5f, 1});
    // The local position is added to the anchored one before the parent's zoom: (50 + 10) * 2 =
    // 120 puts the centre at 1080. The child's width is 20 * 0.5 * 2 = 20, so its corner is at
    // 1070.
    child.transform().SetLocalPosition({10, 0, 0});
    ExpectRect(rect.ReferenceRect(), {1070, 530, 20, 20}, "own scale and a position offset");
    EXPECT_EQ(rect.Size(), (Vector2{20, 20})) << "the size is the unscaled one";
}

// Stretched anchors already span the parent's 800 by 400, so the size delta holds only the
// difference: 300 - 800 = -500 and 100 - 400 = -300. Storing the requested size as the delta would
// give 1100 by 500 instead.
TEST(RectTransformTest, SetSizeWorksOutTheSizeDeltaForStretchedAnchors) {
    Runtime rt;
    auto& parent = rt.scene().CreateObject("parent");
    parent.AddComponent<RectTransform>(At({100, 200, 800, 400}));
    auto& child =
        rt.scene().CreateObject("child", &parent.transform()).AddComponent<RectTransform>(RectLayout::Stretch());
    child.SetSize({300, 100});
    EXPECT_EQ(child.Size(), (Vector2{300, 100}));
    EXPECT_EQ(child.SizeDelta(), (Vector2{-500, -300}));
    ExpectRect(child.ReferenceRect(), {350, 350, 300, 100}, "centred in the parent");
}

TEST(RectTransformTest, AnObjectWithoutARectTransformTakesItsParentsRectangle) {
    Runtime rt;
    auto& parent = rt.scene().CreateObject("parent");
    parent.AddComponent<RectTransform>(At({100, 200, 800, 400}));
    auto& plain = rt.scene().CreateObject("plain", &parent.transform());
    plain.transform().SetLocalScale({3, 3, 3});  // not UI: its transform is not part of the layout
    auto& child =
        rt.scene().CreateObject("child", &plain.transform()).AddComponent<RectTransform>(RectLayout::Stretch());
    ExpectRect(RectTransform::FrameOf(plain).ReferenceRect(), {100, 200, 800, 400}, "plain");
    ExpectRect(child.ReferenceRect(), {100, 200, 800, 400}, "child");
    // At the top of the hierarchy there is no parent rectangle to take, so the whole reference
    // space stands in for it.
    ExpectRect(RectTransform::FrameOf(rt.scene().CreateObject("root")).ReferenceRect(), UiSpace::ReferenceRect(),
               "root");
}

// The scale is the smaller of width / 1920 and height / 1080, so nothing is cut off, and the space
// left over is split evenly between two bars. At 1024 by 768 the scale is 0.5333, the content is
// 576 high and each bar is (768 - 576) / 2 = 96.
TEST(UiSpaceTest, FitsTheReferenceSpaceToScreensOfAnyShapeWithBars) {
    struct Case {
        const char* name;
        Vector2 screen;
        float scale;
        Vector2 offset;
    };
    const Case cases[] = {
        {"16:9 native", {1920, 1080}, 1.0f, {0, 0}},
        {"16:9 smaller", {1280, 720}, 2.0f / 3.0f, {0, 0}},
        {"4:3, bars top and bottom", {1024, 768}, 1024.0f / 1920.0f, {0, 96}},
        {"21:9, bars at the sides", {2560, 1080}, 1.0f, {320, 0}},
        {"21:9 larger", {3440, 1440}, 1440.0f / 1080.0f, {440, 0}},
    };
    for (const Case& c : cases) {
        const UiSpace space(c.screen);
        EXPECT_NEAR(space.Scale(), c.scale, 1e-5f) << c.name;
        EXPECT_NEAR(space.Offset().x, c.offset.x, 1e-3f) << c.name;
        EXPECT_NEAR(space.Offset().y, c.offset.y, 1e-3f) << c.name;
        // The reference space is centred: its far corner is as far from the screen's as the origin.
        const Vector2 top = space.ReferenceToScreen(Vector2{1920, 1080});
        EXPECT_NEAR(c.screen.x - top.x, c.offset.x, 1e-3f) << c.name;
        EXPECT_NEAR(c.screen.y - top.y, c.offset.y, 1e-3f) << c.name;
        // The point lies off both axes and off the centre, so swapped axes or an offset applied
        // with the wrong sign in one direction would show.
        const Vector2 back = space.ScreenToReference(space.ReferenceToScreen(Vector2{333, 777}));
        EXPECT_NEAR(back.x, 333, 1e-2f) << c.name;
        EXPECT_NEAR(back.y, 777, 1e-2f) << c.name;
        ExpectRect(space.ReferenceToScreen(Rect{0, 0, 1920, 1080}),
                   {c.offset.x, c.offset.y, 1920 * c.scale, 1080 * c.scale}, c.name);
    }
}

// The usual formula would give a scale of 0 here, and mapping back from the screen would divide by
// it. The fallback is scale 1 with no offset.
TEST(UiSpaceTest, AScreenWithNoAreaMapsOneToOne) {
    const UiSpace space({0, 0});
    EXPECT_EQ(space.Scale(), 1.0f);
    EXPECT_EQ(space.ScreenToReference(Vector2{10, 20}), (Vector2{10, 20}));
}

// Thirty frames of 1/60 s are half of the one-second move, so the linear tween stands at 300 of
// 600. With corner anchors and no parent, the anchored y is also the rectangle's y.
TEST(RectTransformTest, AnAnchoredMoveTweensTheLayoutAndStopsWhenKilled) {
    Runtime rt;
    auto& rect = rt.scene().CreateObject("panel").AddComponent<RectTransform>(At({0, 0, 100, 100}));
    rect.MoveAnchored({0, 600}, 1.0f, {.ease = Ease::Linear});
    rt.RunFrames(30);
    EXPECT_NEAR(rect.ReferenceRect().y, 300, 1e-2f);
    // The tween is registered under the component's address, so that is the key to kill it by, and
    // the result is the number of tweens removed. Killing leaves the panel where it is: it neither
    // jumps to 600 nor returns to 0.
    EXPECT_EQ(rt.tweens().Kill(&rect), 1);
    rt.RunFrames(30);
    EXPECT_NEAR(rect.AnchoredPosition().y, 300, 1e-2f);
}
