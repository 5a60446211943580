// Showing and hiding of screens, popups and tabs through their canvas groups, and the tab toggle.
#include "game/core/ScreenBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/CanvasGroup.h"
#include "engine/Runtime.h"
#include "engine/Toggle.h"
#include "engine/Tween.h"
#include "game/core/PopupBase.h"
#include "game/core/TabBase.h"
#include "game/core/TabToggle.h"

namespace {

// Puts a screen, a popup and a tab through the same show and hide checks, although their group
// fields and operations have different names. A table of factories builds each kind on a given
// object and wraps it in closures, so the loops see only a group, a show and a hide, with a new
// runtime for each pass. The sample classes count hides before forwarding to the base, which
// reveals whether OnInit goes through the override. The last test reaches a tab through its toggle
// instead.
class SampleScreen : public ScreenBase {
public:
    int hides = 0;
    void OnHide() override {
        ++hides;
        ScreenBase::OnHide();
    }
};

class SamplePopup : public PopupBase {
public:
    int hides = 0;
    void OnHide() override {
        ++hides;
        PopupBase::OnHide();
    }
};

// One kind of panel as the tests drive it: its group, and its show, hide and init operations.
struct PanelUnderTest {
    // Not owned: the group belongs to the scene object, and the closures refer to its components,
    // so a panel is usable only while its runtime lives.
    engine::CanvasGroup* group = nullptr;
    std::function<void()> show;
    std::function<void()> hide;
};

struct PanelKind {
    const char* name;
    std::function<PanelUnderTest(engine::SceneObject&)> make;
};

// The screen must stay first, because the OnInit test takes entry 0 and then looks for a
// SampleScreen on the object.
const PanelKind kPanelKinds[] = {
    {"screen",
     [](engine::SceneObject& o) {
         auto& group = o.AddComponent<engine::CanvasGroup>();
         auto& screen = o.AddComponent<SampleScreen>();
         screen.cvGroup = group;
         // The captured name is itself a reference, so the closure refers to the component and
         // stays valid after the factory returns.
         return PanelUnderTest{&group, [&screen] { screen.OnShow(); }, [&screen] { screen.OnHide(); }};
     }},
    {"popup",
     [](engine::SceneObject& o) {
         auto& group = o.AddComponent<engine::CanvasGroup>();
         auto& popup = o.AddComponent<SamplePopup>();
         popup.canvasGroup = group;
         return PanelUnderTest{&group, [&popup] { popup.OnShow(); }, [&popup] { popup.OnHide(); }};
     }},
    {"tab",
     [](engine::SceneObject& o) {
         auto& group = o.AddComponent<engine::CanvasGroup>();
         auto& tab = o.AddComponent<TabBase>();
         tab.groupTab = group;
         return PanelUnderTest{&group, [&tab] { tab.OnShowTab(); }, [&tab] { tab.OnHideTab(); }};
     }},
};

TEST(ScreenBaseTest, ShowAndHideChangeAlphaAndTouchBlockingAtOnce) {
    for (const PanelKind& kind : kPanelKinds) {
        SCOPED_TRACE(kind.name);
        engine::Runtime rt;
        engine::SceneObject& o = rt.scene().CreateObject("Panel");
        const PanelUnderTest panel = kind.make(o);

        // Hiding comes first so that the show below has to raise alpha from 0 and turn blocking
        // back on, rather than pass on initial values.
        panel.hide();
        EXPECT_FLOAT_EQ(panel.group->Alpha(), 0.0f);
        EXPECT_FALSE(panel.group->blocksRaycasts);
        EXPECT_TRUE(o.ActiveSelf()) << "hiding keeps the object active";

        panel.show();
        EXPECT_FLOAT_EQ(panel.group->Alpha(), 1.0f);
        EXPECT_TRUE(panel.group->blocksRaycasts);
    }
}

TEST(ScreenBaseTest, ShowingStopsAFadeStillRunningOnTheGroup) {
    for (const PanelKind& kind : kPanelKinds) {
        SCOPED_TRACE(kind.name);
        engine::Runtime rt;
        engine::SceneObject& o = rt.scene().CreateObject("Panel");
        const PanelUnderTest panel = kind.make(o);
        panel.group->SetAlpha(1.0f);
        // At 60 frames a second, 3 frames use 0.05 s of the 0.5 s fade. The 60 frames after the
        // show cover the remaining 0.45 s, so a fade left running would end at alpha 0.
        panel.group->Fade(0.0f, 0.5f);
        rt.RunFrames(3);

        panel.show();
        rt.RunFrames(60);
        EXPECT_FLOAT_EQ(panel.group->Alpha(), 1.0f) << "the old fade must not pull the panel back down";
    }
}

TEST(ScreenBaseTest, InitHidesThroughTheOverriddenHideAndMarksTheScreen) {
    engine::Runtime rt;
    engine::SceneObject& o = rt.scene().CreateObject("Panel");
    const PanelUnderTest panel = kPanelKinds[0].make(o);
    auto& screen = *o.GetComponent<SampleScreen>();

    // Shown first, so that the cleared flag and the alpha of 0 afterwards can only come from
    // OnInit.
    screen.OnShow();
    EXPECT_TRUE(screen.isShowing);
    screen.OnInit();
    EXPECT_EQ(screen.hides, 1);
    EXPECT_FALSE(screen.isShowing);
    EXPECT_FLOAT_EQ(panel.group->Alpha(), 0.0f);

    auto& popup = rt.scene().CreateObject("Popup").AddComponent<SamplePopup>();
    // No canvas group is assigned here, so OnInit must get through the hide without one; only the
    // count is checked.
    popup.OnInit();
    EXPECT_EQ(popup.hides, 1);
}

TEST(ScreenBaseTest, DefaultsAnswerNoToTheBackKeyAndNameTheClass) {
    engine::Runtime rt;
    // The object names differ from the class names on purpose, so GetName cannot pass by returning
    // the object's name.
    auto& screen = rt.scene().CreateObject("Whatever").AddComponent<SampleScreen>();
    auto& popup = rt.scene().CreateObject("Other").AddComponent<SamplePopup>();
    EXPECT_FALSE(screen.OnBack());
    EXPECT_FALSE(popup.OnBack());
    EXPECT_EQ(screen.GetName(), "SampleScreen");
    EXPECT_EQ(popup.GetName(), "SamplePopup");
}

TEST(ScreenBaseTest, TabToggleShowsAndHidesItsTabAsTheToggleChanges) {
    engine::Runtime rt;
    engine::SceneObject& page = rt.scene().CreateObject("Page");
    auto& group = page.AddComponent<engine::CanvasGroup>();
    auto& tab = page.AddComponent<TabBase>();
    tab.groupTab = group;
    engine::SceneObject& toggleObject = rt.scene().CreateObject("togTab");
    auto& toggle = toggleObject.AddComponent<engine::Toggle>();
    auto& tabToggle = toggleObject.AddComponent<TabToggle>();
    tabToggle.togTab = toggle;
    tabToggle.SetTab(&tab);
    tabToggle.OnInit();

    // This change goes through the tab toggle, while the click below acts on the engine toggle
    // itself; the tab has to follow both.
    tabToggle.SetToggle(true);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.blocksRaycasts);

    toggle.Click();  // a click flips it off and raises the same change
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.blocksRaycasts);
}

}  // namespace
