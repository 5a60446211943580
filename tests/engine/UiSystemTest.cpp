// The UI's hit test, what counts as shown, pointer-down and pointer-up delivery, and what the
// draw passes put in the draw list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/PointerHandler.h"
#include "engine/PointerSteps.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/UiRaycaster.h"
#include "engine/UiSystem.h"
#include "engine/VectorSprite.h"

using namespace engine;

namespace {

using testsupport::MoveTo;
using testsupport::Press;
using testsupport::Release;

// Anchors and pivot are all zero, so the rectangle's corner with the smallest x and y lands at
// (r.x, r.y) measured from the same corner of its parent. Nested rectangles therefore add up: a
// child at {0, 150} in a viewport at {100, 100} starts at (100, 250).
RectLayout At(Rect r) { return {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}}; }

// Stretches over its parent and carries a raycaster and a fully opaque group, so a new panel is
// shown and takes touches at once. Tests then switch off one of these parts to see its effect.
SceneObject& MakePanel(Runtime& rt, const std::string& name, UiLayer layer = UiLayer::Screens, int order = 0,
                       Transform* parent = nullptr) {
    auto& o = rt.scene().CreateObject(name, parent);
    o.AddComponent<RectTransform>(RectLayout::Stretch());
    o.AddComponent<Panel>(layer, order);
    o.AddComponent<UiRaycaster>();
    o.AddComponent<CanvasGroup>();
    return o;
}

// Creation order matters to callers: among siblings, the image made later lies on top of the
// earlier ones.
Image& MakeImage(Runtime& rt, const std::string& name, SceneObject& parent, const RectLayout& layout) {
    auto& o = rt.scene().CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>(layout);
    return o.AddComponent<Image>();
}

// Keeps the order of the hits, so comparing the result checks the stacking as well as the set of
// widgets.
std::vector<std::string> Names(const std::vector<Graphic*>& hits) {
    std::vector<std::string> names;
    for (const Graphic* g : hits) {
        names.push_back(g->object().Name());
    }
    return names;
}

// Two screens and a popup over the point (350, 200).
struct Layers {
    SceneObject* screenA = nullptr;
    SceneObject* screenB = nullptr;
    SceneObject* popup = nullptr;
    SceneObject* popupsRoot = nullptr;
};

// The popup is made first on purpose: it can come out on top only through its layer, not through
// creation order. Inside ScreenA the expected stack at (350, 200) is badge, icon, button,
// backgroundA, since a child lies above its parent and a later sibling above an earlier one.
Layers BuildLayers(Runtime& rt) {
    Layers l;
    l.popupsRoot = &rt.scene().CreateObject("popups");
    l.popupsRoot->AddComponent<CanvasGroup>();
    l.popup = &MakePanel(rt, "Popup", UiLayer::Popups, 0, &l.popupsRoot->transform());
    MakeImage(rt, "dialog", *l.popup, At({300, 150, 400, 200}));

    l.screenA = &MakePanel(rt, "ScreenA");
    MakeImage(rt, "backgroundA", *l.screenA, RectLayout::Stretch());
    auto& button = MakeImage(rt, "button", *l.screenA, At({100, 100, 400, 200}));
    MakeImage(rt, "icon", button.object(), RectLayout::Stretch());
    auto& caption = rt.scene().CreateObject("caption", &button.object().transform());
    caption.AddComponent<RectTransform>(RectLayout::Stretch());
    caption.AddComponent<Text>().text = "Go";  // texts take no touches
    // Spans x 340 to 360 and y 190 to 210, so it covers the probe point and, as the button's later
    // sibling, lies above both the button and its icon.
    MakeImage(rt, "badge", *l.screenA, At({340, 190, 20, 20}));

    // Made last but ordered below ScreenA.
    l.screenB = &MakePanel(rt, "ScreenB", UiLayer::Screens, -1);
    MakeImage(rt, "under", *l.screenB, RectLayout::Stretch());
    return l;
}

}  // namespace

TEST(UiSystemTest, HitTestListsEveryWidgetUnderThePointTopmostFirst) {
    Runtime rt;
    BuildLayers(rt);
    // The caption also covers this point and is the button's last child, yet it must be missing
    // from the list because it is a text.
    EXPECT_EQ(Names(rt.ui().HitTest({350, 200})),
              (std::vector<std::string>{"dialog", "badge", "icon", "button", "backgroundA", "under"}));
    EXPECT_EQ(rt.ui().TopmostHit({350, 200})->object().Name(), "dialog");
    // This point is beyond the dialog (x up to 700) and the button (x up to 500), leaving the two
    // stretched images.
    EXPECT_EQ(Names(rt.ui().HitTest({1500, 900})), (std::vector<std::string>{"backgroundA", "under"}));
}

// Each case disables the popup in a different way and expects the same result: the dialog drops
// out and the five widgets below it stay in place.
TEST(UiSystemTest, HitTestPassesOverPanelsThatAreNotShownOrTakeNoTouches) {
    struct Case {
        const char* name;
        std::function<void(Layers&)> hide;
    };
    const Case cases[] = {
        {"inactive", [](Layers& l) { l.popup->SetActive(false); }},
        {"transparent", [](Layers& l) { l.popup->GetComponent<CanvasGroup>()->SetAlpha(0.0f); }},
        {"half faded in", [](Layers& l) { l.popup->GetComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"lets touches through", [](Layers& l) { l.popup->GetComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"raycaster off", [](Layers& l) { l.popup->GetComponent<UiRaycaster>()->enabled = false; }},
        {"a parent's group transparent", [](Layers& l) { l.popupsRoot->GetComponent<CanvasGroup>()->SetAlpha(0.0f); }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, because hide changes the objects and one case would
        // otherwise leak into the next.
        Runtime rt;
        Layers layers = BuildLayers(rt);
        c.hide(layers);
        const std::vector<std::string> hits = Names(rt.ui().HitTest({350, 200}));
        // Guards the front() call below, which is undefined on an empty vector. A failure here
        // leaves the whole test, so the remaining cases do not run.
        ASSERT_FALSE(hits.empty()) << c.name;
        EXPECT_EQ(hits.front(), "badge") << c.name;
        EXPECT_EQ(hits.size(), 5u) << c.name;
    }
}

TEST(UiSystemTest, AGroupInsideAPanelThatLetsTouchesThroughHidesOnlyItsSubtree) {
    Runtime rt;
    Layers layers = BuildLayers(rt);
    // The icon goes along with the button as its child, while the badge, drawn over the button but
    // a sibling of it, still takes touches.
    rt.scene().Find("button")->AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(Names(rt.ui().HitTest({350, 200})),
              (std::vector<std::string>{"dialog", "badge", "backgroundA", "under"}));
    // Turning off the raycaster silences the whole of ScreenA, including backgroundA, and the
    // touch falls through to ScreenB.
    layers.screenA->GetComponent<UiRaycaster>()->enabled = false;
    EXPECT_EQ(Names(rt.ui().HitTest({350, 200})), (std::vector<std::string>{"dialog", "under"}));
    EXPECT_FALSE(rt.ui().IsPointerOverUi({-10, -10}));
    // ScreenA's raycaster is still off, so it is ScreenB's stretched image that makes this point
    // count as over the UI.
    EXPECT_TRUE(rt.ui().IsPointerOverUi({10, 10}));
}

TEST(UiSystemTest, ShownFollowsTheCanvasGroupsAndActiveFlags) {
    Runtime rt;
    Layers l = BuildLayers(rt);
    auto& popupGroup = *l.popup->GetComponent<CanvasGroup>();
    SceneObject& dialog = *rt.scene().Find("dialog");

    EXPECT_TRUE(rt.ui().IsPanelShown(*l.popup->GetComponent<Panel>()));
    EXPECT_TRUE(rt.ui().IsShown(dialog));
    dialog.SetActive(false);
    EXPECT_FALSE(rt.ui().IsShown(dialog)) << "an inactive widget of a shown panel";
    dialog.SetActive(true);
    // Just under 1 is deliberate: being nearly opaque does not count as shown.
    popupGroup.SetAlpha(0.99f);
    EXPECT_FALSE(rt.ui().IsShown(dialog)) << "a panel still fading in";
    popupGroup.SetAlpha(1.0f);
    popupGroup.blocksRaycasts = false;
    EXPECT_FALSE(rt.ui().IsShown(dialog)) << "a panel that lets touches through";
    // Finding the owning panel does not depend on its being shown; the popup's group still lets
    // touches through here.
    EXPECT_EQ(rt.ui().PanelOf(dialog), l.popup->GetComponent<Panel>());

    // Outside any panel: active, and its own group (if any) opaque.
    EXPECT_TRUE(rt.ui().IsShown(*l.popupsRoot));
    l.popupsRoot->GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_FALSE(rt.ui().IsShown(*l.popupsRoot));
    auto& world = rt.scene().CreateObject("world");
    EXPECT_TRUE(rt.ui().IsShown(world));
    world.SetActive(false);
    EXPECT_FALSE(rt.ui().IsShown(world));
}

// The creation order is scrambled against the expected result, so each sorting key has to do its
// work: "card" is made first but drawn last by its layer, and "back" is made fifth but drawn first
// by its order of -5.
TEST(UiSystemTest, PanelsDrawByLayerThenOrderThenCreation) {
    Runtime rt;
    MakePanel(rt, "card", UiLayer::Platform);
    MakePanel(rt, "popup", UiLayer::Popups);
    MakePanel(rt, "second", UiLayer::Screens, 1);
    // Same layer and order as "second", so creation breaks the tie and this one is drawn after it,
    // whatever the names suggest.
    MakePanel(rt, "first", UiLayer::Screens, 1);
    MakePanel(rt, "back", UiLayer::Screens, -5);
    // Its parent "back" is in the Screens layer, but the nested panel is sorted by its own layer
    // and lands among the popups, after the one made earlier.
    auto& nested = MakePanel(rt, "nestedPopup", UiLayer::Popups, 0, &rt.scene().Find("back")->transform());
    MakePanel(rt, "off").SetActive(false);
    std::vector<std::string> names;
    for (const Panel* p : rt.ui().PanelsInDrawOrder()) {
        names.push_back(p->object().Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"back", "second", "first", "popup", "nestedPopup", "card"}));
    EXPECT_EQ(rt.ui().PanelOf(nested), nested.GetComponent<Panel>()) << "a nested panel is its own";
}

namespace {

// Counts deliveries instead of setting flags, so a second down, up or click for the same press
// shows up as a failure.
struct Recorder : Component, PointerDownReceiver, PointerUpReceiver, PointerClickReceiver {
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    Vector2 lastUp;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent& e) override {
        ++ups;
        lastUp = e.position;
    }
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

struct Handlers {
    Recorder* row = nullptr;
    Recorder* background = nullptr;
};

// A row (a receiver without a graphic) holding an icon, over a background that also listens.
Handlers BuildHandlers(Runtime& rt) {
    auto& panel = MakePanel(rt, "Screen");
    Handlers h;
    h.background = &MakeImage(rt, "background", panel, RectLayout::Stretch()).object().AddComponent<Recorder>();
    // With no graphic, the row cannot be hit itself. A press reaches it when the icon is hit and
    // the search for a receiver climbs from the icon to its parent.
    auto& row = rt.scene().CreateObject("row", &panel.transform());
    row.AddComponent<RectTransform>(At({100, 100, 300, 100}));
    h.row = &row.AddComponent<Recorder>();
    // Covers x 100 to 200 and y 100 to 200 on the screen, while the row runs on to x 400. A press
    // at (150, 150) thus goes to the row and one at (300, 150) to the background.
    MakeImage(rt, "icon", row, At({0, 0, 100, 100}));
    return h;
}

}  // namespace

TEST(UiSystemTest, PointerDownAndUpGoOnceEachToTheFirstReceiverUpTheHierarchy) {
    Runtime rt;
    const Handlers h = BuildHandlers(rt);

    Press(rt, {150, 150});
    EXPECT_EQ(h.row->downs, 1);
    for (int i = 0; i < 5; ++i) {
        // Drags from x 150 to 950 at y 600, far outside the row. Leaving the row must neither end
        // the press nor hand it to the background underneath.
        MoveTo(rt, {150.0f + 200.0f * static_cast<float>(i), 600});
    }
    EXPECT_EQ(h.row->ups, 0) << "still held";
    Release(rt, {900, 600});
    EXPECT_EQ(h.row->downs, 1);
    EXPECT_EQ(h.row->ups, 1) << "the up goes to the press's receiver wherever the pointer is";
    EXPECT_EQ(h.row->lastUp, (Vector2{900, 600}));
    EXPECT_EQ(h.row->clicks, 0) << "released away from it";
    // The background lies under both the press and the release, but the row, as first receiver,
    // keeps the press to itself.
    EXPECT_EQ(h.background->downs + h.background->ups + h.background->clicks, 0);

    rt.RunFrames(3);
    EXPECT_EQ(h.row->ups, 1) << "nothing more after the release";
    Press(rt, {150, 150});
    // Moved by ten units in each direction but still on the icon, so this release counts as a
    // click.
    Release(rt, {160, 140});
    EXPECT_EQ(h.row->downs, 2);
    EXPECT_EQ(h.row->ups, 2);
    EXPECT_EQ(h.row->clicks, 1);

    // The row's own rectangle beyond the icon has no graphic: the background gets that press.
    Press(rt, {300, 150});
    Release(rt, {300, 150});
    EXPECT_EQ(h.background->downs, 1);
    EXPECT_EQ(h.background->clicks, 1);
    EXPECT_EQ(h.row->downs, 2);
}

TEST(UiSystemTest, APressLostToTheBackgroundEndsOnceWithoutAClick) {
    Runtime rt;
    const Handlers h = BuildHandlers(rt);
    Press(rt, {150, 150});
    // No Release follows: going to the background has to end the press by itself. The frames run
    // after coming back would reveal a second up.
    rt.PushBackground();
    rt.RunFrames(2);
    rt.PopBackground();
    rt.RunFrames(2);
    EXPECT_EQ(h.row->downs, 1);
    EXPECT_EQ(h.row->ups, 1);
    EXPECT_EQ(h.row->clicks, 0);
}

namespace {

struct DrawnTriangles {
    std::vector<DrawVertex> vertices;  // three per triangle, in drawing order
};

// Resolves the indices into plain vertices and skips clip and text commands. Since the drawing
// order is kept, a rectangle of two triangles takes six entries, and the second rectangle drawn
// starts at entry 6.
DrawnTriangles Triangles(const DrawList& list) {
    DrawnTriangles out;
    for (const DrawCommand& c : list.Commands()) {
        if (c.kind != DrawCommandKind::Triangles) {
            continue;
        }
        for (std::uint32_t i = 0; i < c.indexCount; ++i) {
            out.vertices.push_back(list.Vertices()[list.Indices()[c.firstIndex + i]]);
        }
    }
    return out;
}

// The range must lie within the vector, as nothing checks it. A count of zero leaves the starting
// extremes in place and gives a negative size, so callers first assert that there are vertices.
Rect Bounds(const std::vector<DrawVertex>& vertices, std::size_t first, std::size_t count) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (std::size_t i = first; i < first + count; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxX = std::max(maxX, vertices[i].position.x);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

TEST(UiSystemTest, TheDrawPassOfAShownPanelEmitsItsWidgetsAndAHiddenOneNothing) {
    Runtime::Options options;
    // The expected numbers below all follow from this scale: the box at {300, 150, 600, 300}
    // becomes {200, 100, 400, 200}, and the label's y of 600 and height of 90 become 400 and 60.
    options.screenSize = {1280, 720};  // two thirds of the reference space
    Runtime rt(options);
    auto& shown = MakePanel(rt, "Shown");
    MakeImage(rt, "box", shown, At({300, 150, 600, 300})).color = Color(1, 0, 0, 1);
    auto& label = rt.scene().CreateObject("label", &shown.transform());
    label.AddComponent<RectTransform>(At({300, 600, 600, 90}));
    auto& text = label.AddComponent<Text>();
    text.text = "Ready";
    text.fontSize = 48;
    text.alignment = TextAlign::Left;

    auto& hidden = MakePanel(rt, "Hidden");
    MakeImage(rt, "cover", hidden, RectLayout::Stretch()).color = Color(0, 0, 1, 1);
    auto& hiddenLabel = rt.scene().CreateObject("hiddenLabel", &hidden.transform());
    hiddenLabel.AddComponent<RectTransform>(RectLayout::Stretch());
    hiddenLabel.AddComponent<Text>().text = "Secret";
    hidden.GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    MakeImage(rt, "gone", MakePanel(rt, "Inactive"), RectLayout::Stretch());
    rt.scene().Find("Inactive")->SetActive(false);

    rt.SetDrawingEnabled(true);
    rt.RunFrames(1);
    const DrawList& list = rt.drawList();
    const DrawnTriangles drawn = Triangles(list);
    // An assert rather than an expect, because Bounds reads six vertices straight after it.
    ASSERT_EQ(drawn.vertices.size(), 6u) << "one rectangle: the shown panel's image";
    const Rect box = Bounds(drawn.vertices, 0, 6);
    EXPECT_NEAR(box.x, 200, 1e-3f);
    EXPECT_NEAR(box.y, 100, 1e-3f);
    EXPECT_NEAR(box.width, 400, 1e-3f);
    EXPECT_NEAR(box.height, 200, 1e-3f);
    EXPECT_EQ(drawn.vertices[0].color, Color(1, 0, 0, 1));

    std::vector<const DrawCommand*> texts;
    for (const DrawCommand& c : list.Commands()) {
        if (c.kind == DrawCommandKind::Text) {
            texts.push_back(&c);
        }
    }
    // One text, so the label under the transparent group is left out of the list just as its image
    // is.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(list.TextAt(texts[0]->textIndex), "Ready");
    EXPECT_NEAR(texts[0]->fontSize, 32, 1e-3f) << "the font scales with the screen";
    EXPECT_EQ(texts[0]->align, TextAlign::Left);
    EXPECT_NEAR(texts[0]->rect.y, 400, 1e-3f);
    EXPECT_NEAR(texts[0]->rect.height, 60, 1e-3f);

    // Fading in, it draws with its alpha multiplied in, over the panel made before it.
    hidden.GetComponent<CanvasGroup>()->SetAlpha(0.25f);
    // The list is rebuilt by running a frame; changing the alpha does not alter the one already
    // built.
    rt.RunFrames(1);
    const DrawnTriangles fading = Triangles(rt.drawList());
    ASSERT_EQ(fading.vertices.size(), 12u);
    // Entries 0 to 5 are the red box and 6 to 11 the cover. Its own alpha of 1 times the group's
    // 0.25 gives 0.25, with the colour channels left as they were.
    EXPECT_EQ(fading.vertices[6].color, Color(0, 0, 1, 0.25f));
    const Rect cover = Bounds(fading.vertices, 6, 6);
    EXPECT_NEAR(cover.width, 1280, 1e-3f);
}

TEST(UiSystemTest, ClippingParentsCutTheirChildrenForDrawingAndTouches) {
    Runtime rt;
    auto& panel = MakePanel(rt, "Screen");
    auto& viewport = rt.scene().CreateObject("viewport", &panel.transform());
    viewport.AddComponent<RectTransform>(At({100, 100, 200, 200})).SetClipsChildren(true);
    // On the screen it spans y 250 to 350 while the viewport ends at y 300, so the lower half
    // stays visible.
    MakeImage(rt, "inside", viewport, At({0, 150, 200, 100}));  // half out of the top
    MakeImage(rt, "outside", viewport, At({0, 400, 200, 100}));
    rt.BuildDrawList();

    std::vector<DrawCommandKind> kinds;
    for (const DrawCommand& c : rt.drawList().Commands()) {
        kinds.push_back(c.kind);
    }
    // Push and pop must come as a pair around the children, or the clip would carry over to
    // whatever is drawn next.
    EXPECT_EQ(kinds, (std::vector<DrawCommandKind>{DrawCommandKind::PushClip, DrawCommandKind::Triangles,
                                                   DrawCommandKind::PopClip}));
    EXPECT_EQ(rt.drawList().Commands()[0].rect, (Rect{100, 100, 200, 200}));
    EXPECT_EQ(rt.drawList().TriangleCount(), 2u) << "the child wholly outside is not drawn";

    EXPECT_EQ(Names(rt.ui().HitTest({150, 280})), (std::vector<std::string>{"inside"}));
    // Inside the image's own rectangle, which reaches y 350, but above the viewport's edge at 300.
    EXPECT_TRUE(rt.ui().HitTest({150, 320}).empty()) << "the clipped half takes no touches";
    EXPECT_TRUE(rt.ui().HitTest({150, 450}).empty());
}

TEST(UiSystemTest, AnImageDrawsItsSpriteFittedToItsRectangle) {
    // Loaded once, outside the loop: the images hold a bare pointer to this sprite, so it has to
    // outlive each case's Runtime.
    const SpriteLoadResult loaded = VectorSprite::FromText(
        R"({"size": [100, 50], "layers": [{"type": "rect", "rect": [0, 0, 100, 50], "fill": "#ff0000"}]})", "bar.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    struct Case {
        const char* name;
        bool preserveAspect;
        bool nativeSize;
        Rect expected;
    };
    // The layout is 400 by 400, centred on (300, 300). Keeping the sprite's 2:1 proportions at
    // width 400 gives height 200, so y starts at 300 - 100 = 200. The native 100 by 50 around the
    // same centre starts at (250, 275).
    const Case cases[] = {
        {"stretched", false, false, {100, 100, 400, 400}},
        {"proportions kept, centred", true, false, {100, 200, 400, 200}},
        {"native size about the pivot", false, true, {250, 275, 100, 50}},
    };
    for (const Case& c : cases) {
        Runtime rt;
        auto& panel = MakePanel(rt, "Screen");
        auto& image = MakeImage(rt, "picture", panel, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400}});
        image.sprite = &*loaded.sprite;
        image.preserveAspect = c.preserveAspect;
        if (c.nativeSize) {
            // Comes after the sprite is assigned, since the size is taken from it.
            image.SetNativeSize();
        }
        rt.BuildDrawList();
        const DrawnTriangles drawn = Triangles(rt.drawList());
        ASSERT_FALSE(drawn.vertices.empty()) << c.name;
        const Rect bounds = Bounds(drawn.vertices, 0, drawn.vertices.size());
        EXPECT_NEAR(bounds.x, c.expected.x, 0.5f) << c.name;
        EXPECT_NEAR(bounds.y, c.expected.y, 0.5f) << c.name;
        EXPECT_NEAR(bounds.width, c.expected.width, 0.5f) << c.name;
        EXPECT_NEAR(bounds.height, c.expected.height, 0.5f) << c.name;
        EXPECT_EQ(drawn.vertices[0].color, Color(1, 0, 0, 1)) << c.name;
    }
}

TEST(UiSystemTest, GroupAlphasMultiplyDownTheTreeAndFadesStopWhenKilled) {
    Runtime rt;
    auto& panel = MakePanel(rt, "Screen");
    auto& inner = rt.scene().CreateObject("inner", &panel.transform());
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    auto& panelGroup = *panel.GetComponent<CanvasGroup>();
    panelGroup.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.0f);

    panelGroup.Fade(1.0f, 1.0f, {.ease = Ease::Linear});
    // Thirty frames bring a linear fade of one second half way, to 0.5, and the inner group's own
    // 0.5 makes that 0.25.
    rt.RunFrames(30);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(inner), 0.25f, 1e-4f) << "half way, times the inner group";
    // The fade is registered under the group's address, and the returned count confirms that
    // exactly one was running.
    EXPECT_EQ(rt.tweens().Kill(&panelGroup), 1);
    // Long enough for the fade to have finished had it survived, so an alpha still at 0.5 proves
    // that it stopped.
    rt.RunFrames(60);
    EXPECT_NEAR(panelGroup.Alpha(), 0.5f, 1e-4f) << "a killed fade stays where it was";
    EXPECT_FALSE(rt.ui().IsPanelShown(*panel.GetComponent<Panel>()));
    panelGroup.Fade(1.0f, 0.0f);
    // No frame is run in between: the alpha has to be 1 by the time Fade returns.
    EXPECT_TRUE(rt.ui().IsPanelShown(*panel.GetComponent<Panel>())) << "a fade of no duration ends at once";
}
