// Buttons and toggles under real pointer presses: when a click happens, how canvas groups allow
// or stop it, the pressed tint, and the toggle's state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/PointerHandler.h"
#include "engine/PointerSteps.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Toggle.h"
#include "engine/UiRaycaster.h"
#include "engine/UiSystem.h"

using namespace engine;

namespace {

using testsupport::MoveTo;
using testsupport::Press;
using testsupport::Release;

// The three leading pairs stay zero so that a rect's numbers read as pointer coordinates under a
// full-screen parent: {100, 100, 200, 100} spans x 100 to 300 and y 100 to 200.
RectLayout At(Rect r) { return {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}}; }

SceneObject& MakePanel(Runtime& rt, const std::string& name) {
    auto& o = rt.scene().CreateObject(name);
    o.AddComponent<RectTransform>(RectLayout::Stretch());
    o.AddComponent<Panel>();
    o.AddComponent<UiRaycaster>();
    o.AddComponent<CanvasGroup>();
    return o;
}

// Builds a button or a type derived from it. `clicks` may be null; otherwise the listener keeps
// the pointer, so the counter must outlive any click.
template <typename T = Button>
T& MakeButton(Runtime& rt, const std::string& name, Transform& parent, Rect r, int* clicks) {
    auto& o = rt.scene().CreateObject(name, &parent);
    o.AddComponent<RectTransform>(At(r));
    o.AddComponent<Image>();
    T& button = o.AddComponent<T>();
    if (clicks != nullptr) {
        // The qualified call picks the plain click listener even when T is Toggle, whose own
        // AddListener takes a callback with the new state and hides this one.
        button.Button::AddListener([clicks] { ++*clicks; });
    }
    return button;
}

}  // namespace

TEST(ButtonTest, ClicksOnlyWhenAPressThatBeganOnItIsReleasedOverIt) {
    const Vector2 on{200, 150};
    const Vector2 off{800, 600};
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // press at the first point, move through the rest, release at the last
        int clicks;
    };
    const Case cases[] = {
        {"tap", {on, on}, 1},
        {"press, drag off, release off", {on, {300, 250}, {500, 400}, off}, 0},
        {"press off, release on", {off, on}, 0},
        {"press, wander off and come back", {on, off, {210, 160}}, 1},
    };
    for (const Case& c : cases) {
        Runtime rt;
        auto& panel = MakePanel(rt, "Screen");
        int clicks = 0;
        MakeButton(rt, "btnGo", panel.transform(), {100, 100, 200, 100}, &clicks);
        Press(rt, c.path.front());
        // Visits only the points between the first and the last, so a two-point path moves
        // nowhere. In the last case the pointer goes to `off` here, and the return to {210, 160}
        // comes with the release itself.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            MoveTo(rt, c.path[i]);
        }
        Release(rt, c.path.back());
        // Two further frames, in which a late or repeated click would show up in the count.
        rt.RunFrames(2);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(ButtonTest, CanvasGroupsDecideWhetherAButtonOrTheOneBelowItClicks) {
    struct Case {
        const char* name;
        bool interactable;
        bool blocksRaycasts;
        int topClicks;
        int belowClicks;
    };
    const Case cases[] = {
        {"an ordinary group", true, true, 1, 0},
        {"a non-interactable group swallows the press", false, true, 0, 0},
        {"a group transparent to touches lets it through", true, false, 0, 1},
    };
    for (const Case& c : cases) {
        Runtime rt;
        auto& panel = MakePanel(rt, "Screen");
        int below = 0;
        int top = 0;
        // Created first and filling the screen, it lies beneath the group made next. The press at
        // {150, 150} is inside both buttons, so the group's flags alone decide who gets it.
        MakeButton(rt, "btnBelow", panel.transform(), {0, 0, 1920, 1080}, &below);
        auto& group = rt.scene().CreateObject("group", &panel.transform());
        group.AddComponent<RectTransform>(RectLayout::Stretch());
        auto& canvasGroup = group.AddComponent<CanvasGroup>();
        canvasGroup.interactable = c.interactable;
        canvasGroup.blocksRaycasts = c.blocksRaycasts;
        auto& button = MakeButton(rt, "btnTop", group.transform(), {100, 100, 200, 100}, &top);
        Press(rt, {150, 150});
        Release(rt, {150, 150});
        EXPECT_EQ(top, c.topClicks) << c.name;
        EXPECT_EQ(below, c.belowClicks) << c.name;
        // The button's own flag stays at its default, so this reads the group's answer. Blocking
        // raycasts is a separate matter: in the third case the button counts as interactable
        // although the press passes it by.
        EXPECT_EQ(button.IsInteractable(), c.interactable) << c.name;
    }
}

TEST(ButtonTest, ANonInteractableButtonDoesNotClickButCodeCanStillClickIt) {
    Runtime rt;
    auto& panel = MakePanel(rt, "Screen");
    int clicks = 0;
    auto& button = MakeButton(rt, "btnGo", panel.transform(), {100, 100, 200, 100}, &clicks);
    button.interactable = false;
    Press(rt, {150, 150});
    Release(rt, {150, 150});
    EXPECT_EQ(clicks, 0);
    // Click does not look at `interactable`, which holds back pointer input only; code that cares
    // has to ask IsInteractable first.
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, TheTargetImageIsTintedWhilePressedOverTheButtonAndDimmedWhenItCannotBeUsed) {
    Runtime rt;
    auto& panel = MakePanel(rt, "Screen");
    auto& button = MakeButton(rt, "btnGo", panel.transform(), {100, 100, 200, 100}, nullptr);
    const Image& image = *button.object().GetComponent<Image>();
    ASSERT_EQ(button.TargetGraphic(), &image) << "the image on its own object by default";

    EXPECT_EQ(image.DrawColor(1.0f), button.normalColor);
    Press(rt, {150, 150});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(image.DrawColor(1.0f), button.pressedColor);
    // Leaving the rect clears the pressed state but not the press itself, so coming back restores
    // it without a new press.
    MoveTo(rt, {800, 800});
    EXPECT_FALSE(button.IsPressed()) << "dragged off, it would not click";
    MoveTo(rt, {150, 150});
    EXPECT_TRUE(button.IsPressed());
    Release(rt, {150, 150});
    EXPECT_EQ(image.DrawColor(1.0f), button.normalColor);

    // No frame runs between this change and the check, so the dimmed colour has to be worked out
    // when it is asked for. The argument of DrawColor scales alpha: at 0.5 the disabled colour
    // keeps half of its own.
    button.interactable = false;
    EXPECT_EQ(image.DrawColor(0.5f), button.disabledColor.WithAlpha(button.disabledColor.a * 0.5f));
}

namespace {

// A game component beside the button, as a hold-to-fire control would be.
struct HoldProbe : Component, PointerDownReceiver, PointerUpReceiver {
    int downs = 0;
    int ups = 0;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
};

}  // namespace

TEST(ButtonTest, EveryReceiverOnThePressedObjectHearsThePressAndTheGameStillSeesIt) {
    Runtime rt;
    auto& panel = MakePanel(rt, "Screen");
    int clicks = 0;
    auto& button = MakeButton(rt, "btnShoot", panel.transform(), {100, 100, 200, 100}, &clicks);
    auto& probe = button.object().AddComponent<HoldProbe>();
    Press(rt, {150, 150});
    // Checked while the press is held: game code sees the same press as the UI, and has to ask
    // IsPointerOverUi if it wants to ignore touches on controls.
    EXPECT_TRUE(rt.input().PointerDown()) << "the UI does not swallow the press";
    EXPECT_TRUE(rt.ui().IsPointerOverUi(rt.input().PointerPosition()));
    Release(rt, {150, 150});
    EXPECT_EQ(probe.downs, 1);
    EXPECT_EQ(probe.ups, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, AListenerThatHidesItsPanelDoesNotDisturbTheOthers) {
    Runtime rt;
    auto& panel = MakePanel(rt, "Screen");
    int clicks = 0;
    auto& button = MakeButton(rt, "btnClose", panel.transform(), {100, 100, 200, 100}, nullptr);
    // Removes every listener, itself included, while the click is still being delivered. The
    // second listener must still hear this click, so delivery cannot depend on the live list
    // staying intact.
    button.AddListener([&] {
        panel.SetActive(false);
        button.RemoveAllListeners();
    });
    button.AddListener([&] { ++clicks; });
    Press(rt, {150, 150});
    Release(rt, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(rt.ui().IsShown(button.object()));
    Press(rt, {150, 150});
    Release(rt, {150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST(ToggleTest, AClickFlipsItAndItsListenersHearEveryChange) {
    Runtime rt;
    auto& panel = MakePanel(rt, "Screen");
    std::vector<bool> heard;
    auto& toggle = MakeButton<Toggle>(rt, "toggleSound", panel.transform(), {100, 100, 200, 100}, nullptr);
    auto& mark = rt.scene().CreateObject("checkmark", &toggle.transform());
    mark.AddComponent<RectTransform>(RectLayout::Stretch());
    toggle.checkmark = &mark.AddComponent<Image>();
    // Comes after the checkmark is assigned, so that the mark is hidden to match, and before the
    // listener is added, so that `heard` starts empty. It fixes the start state as off whatever
    // the default.
    toggle.SetIsOnWithoutNotify(false);
    toggle.AddListener([&heard](bool on) { heard.push_back(on); });

    EXPECT_FALSE(mark.ActiveSelf());
    Press(rt, {150, 150});
    Release(rt, {150, 150});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf()) << "the checkmark shows while on";
    Press(rt, {150, 150});
    Release(rt, {150, 150});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle.SetIsOn(false);  // no change: nothing to hear
    // Changes the state and the checkmark without telling listeners, so `heard` stays at two
    // entries. The SetIsOn(false) further down is then a real change and adds the third.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(mark.ActiveSelf());
    toggle.SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}
