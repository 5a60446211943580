// Start-up of the panels, typed lookup, the back key and the unlock-offer timer.
#include "game/core/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using Journal = std::vector<std::string>;

// A screen or popup that counts its set-ups and notes in a journal when it is asked about the
// back key.
template <typename PanelBase>
class Counting : public PanelBase {
public:
    // Borrowed from the fixture, which sets it in AddScreen and AddPopup. OnBack uses it without a
    // null check, so a panel wired by hand needs it before the back key is pressed.
    Journal* journal = nullptr;
    int inits = 0;
    bool takesBack = false;
    // The count goes up before the base set-up runs, so a second start-up pass would show as 2 in
    // the tests.
    void OnInit() override {
        ++inits;
        PanelBase::OnInit();
    }
    // Notes the object's name, not the registered one, so two panels can be told apart by the
    // names the test gave them. The answer comes from takesBack alone: false passes the key on to
    // the next panel.
    bool OnBack() override {
        journal->push_back(this->object().Name());
        return takesBack;
    }
};

using CountingScreen = Counting<ScreenBase>;
using CountingPopup = Counting<PopupBase>;

// Stands in for the menu, which registers as "ScreenMenu", without the menu's profile reads.
class MenuStandIn : public CountingScreen {
public:
    // Without this override the panel would register under its own class name, as OtherScreen
    // does.
    [[nodiscard]] std::string GetName() const override { return "ScreenMenu"; }
};

// Lookup goes by class, so each role needs a type of its own, even an empty one. Tests put
// OtherScreen in a scene and never MissingScreen, so asking for the latter has to fail.
class OtherScreen : public CountingScreen {};
class MissingScreen : public CountingScreen {};

// The same split for popups. OtherPopup also keeps popupB's type apart from popupA's, which is a
// plain CountingPopup.
class OtherPopup : public CountingPopup {};
class MissingPopup : public CountingPopup {};

class UIManagerTest : public testing::Test {
protected:
    // Needs `manager` to be set already and a BuildScope to be open, so that the list is filled
    // before start-up reads it. The order of calls becomes the order of arrScreens, which decides
    // when the back key reaches a screen. The scene owns the result; the reference is good while
    // the object lives.
    template <typename T>
    T& AddScreen(const std::string& name) {
        engine::SceneObject& o = rt.scene().CreateObject(name);
        auto& screen = o.AddComponent<T>();
        screen.cvGroup = o.AddComponent<engine::CanvasGroup>();
        screen.journal = &journal;
        manager->arrScreens.emplace_back(screen);
        return screen;
    }

    // The popup counterpart of AddScreen, with the same preconditions. Popups keep their group in
    // canvasGroup, and their place in arrPopups sets their turn for the back key.
    template <typename T>
    T& AddPopup(const std::string& name) {
        engine::SceneObject& o = rt.scene().CreateObject(name);
        auto& popup = o.AddComponent<T>();
        popup.canvasGroup = o.AddComponent<engine::CanvasGroup>();
        popup.journal = &journal;
        manager->arrPopups.emplace_back(popup);
        return popup;
    }

    // A small scene built the way the Home scene is: everything made and wired, then created.
    void BuildStandardScene() {
        const engine::BuildScope build(rt.scene());
        manager = &rt.scene().CreateObject("UIManager").AddComponent<UIManager>();
        // One second keeps the timer tests short and their arithmetic simple: an offer is due 1 s
        // after start-up or after a reset.
        manager->deltaTime = 1.0f;
        // Both lists are filled in this order, and the back key tests expect exactly its reverse.
        menu = &AddScreen<MenuStandIn>("ScreenMenu");
        other = &AddScreen<OtherScreen>("OtherScreen");
        popupA = &AddPopup<CountingPopup>("PopupA");
        popupB = &AddPopup<OtherPopup>("PopupB");
    }

    // One press of the back key, seen in the next frame; released after it.
    void PressBack() {
        // Both events are queued before the frame runs. The release lets the next call count as a
        // new press, which the test with several presses in a row depends on.
        rt.input().QueueKeyDown("back");
        rt.input().QueueKeyUp("back");
        rt.RunFrames(1);
    }

    // Shown and Hidden are not opposites: a group in the middle of a fade, or visible but closed
    // to touches, is neither. That is why the tests assert the one they mean and don't negate the
    // other.
    static bool Shown(const engine::CanvasGroup& group) { return group.Alpha() == 1.0f && group.blocksRaycasts; }
    static bool Hidden(const engine::CanvasGroup& group) { return group.Alpha() == 0.0f && !group.blocksRaycasts; }

    // Declared ahead of the runtime, and members are destroyed in reverse order, so the sink is
    // still installed while the scene is torn down.
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scopedLog{log};
    engine::Runtime rt;
    Journal journal;
    UIManager* manager = nullptr;
    MenuStandIn* menu = nullptr;
    OtherScreen* other = nullptr;
    CountingPopup* popupA = nullptr;
    OtherPopup* popupB = nullptr;
};

TEST_F(UIManagerTest, StartHidesEveryPanelButTheMenuAndInitialisesEachOnce) {
    BuildStandardScene();
    // More than one frame, so that an initialisation repeated in a later frame would push a count
    // above 1.
    rt.RunFrames(3);

    EXPECT_TRUE(Shown(*menu->cvGroup));
    EXPECT_TRUE(menu->isShowing);
    EXPECT_TRUE(Hidden(*other->cvGroup));
    EXPECT_FALSE(other->isShowing);
    EXPECT_TRUE(Hidden(*popupA->canvasGroup));
    EXPECT_TRUE(Hidden(*popupB->canvasGroup));
    for (const int inits : {menu->inits, other->inits, popupA->inits, popupB->inits}) {
        EXPECT_EQ(inits, 1);
    }
    // Hiding goes through the canvas group and not through the object's active flag, so a hidden
    // panel stays reachable, for the back key among others.
    EXPECT_TRUE(other->object().ActiveSelf()) << "hidden panels stay active";
    EXPECT_EQ(UIManager::Instance(), manager);
}

TEST_F(UIManagerTest, StartRunsAfterEveryCreationHandlerOfTheScene) {
    // A screen whose own creation handler wires its group: start-up must not run before it.
    class LateWiredScreen : public OtherScreen {
    public:
        // Finds the group although it is added after the screen, because creation handlers wait
        // until the build scope closes.
        void OnCreate() override { cvGroup = object().GetComponent<engine::CanvasGroup>(); }
    };
    {
        const engine::BuildScope build(rt.scene());
        manager = &rt.scene().CreateObject("UIManager").AddComponent<UIManager>();
        engine::SceneObject& o = rt.scene().CreateObject("Late");
        auto& screen = o.AddComponent<LateWiredScreen>();
        o.AddComponent<engine::CanvasGroup>();
        screen.journal = &journal;
        manager->arrScreens.emplace_back(screen);
    }
    rt.RunFrames(1);
    // Up to its own OnCreate the screen has no group. If start-up had come first, there would have
    // been no group to hide.
    auto* late = manager->GetScreen<LateWiredScreen>();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(Hidden(*late->cvGroup));
}

// Two objects of one class compete for one registered name. The first keeps it, yet the second
// must still be initialised and hidden, or it would stay on the screen with no lookup able to
// reach it.
TEST_F(UIManagerTest, DuplicateScreenKeepsTheFirstInitialisesBothAndNamesTheSecondsObject) {
    {
        const engine::BuildScope build(rt.scene());
        manager = &rt.scene().CreateObject("UIManager").AddComponent<UIManager>();
        other = &AddScreen<OtherScreen>("FirstOther");
        AddScreen<OtherScreen>("SecondOther");
        popupA = &AddPopup<OtherPopup>("FirstPopup");
        AddPopup<OtherPopup>("SecondPopup");
    }
    rt.RunFrames(1);

    EXPECT_EQ(manager->GetScreen<OtherScreen>(), other);
    // Walks the manager's list because typed lookup only gives the first of the two. The cast
    // holds since both entries were made as OtherScreen.
    for (const engine::Ref<ScreenBase>& screen : manager->arrScreens) {
        EXPECT_EQ(static_cast<OtherScreen*>(screen.Get())->inits, 1);
        EXPECT_TRUE(Hidden(*screen->cvGroup));
    }
    // The message joins the registered name, which both share, with the object's name, which tells
    // the maintainer which of them was turned away.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Invalid screen name OtherScreen SecondOther"));
    EXPECT_FALSE(log->Contains("FirstOther"));

    // A duplicate popup is skipped without a word, and initialised all the same.
    EXPECT_EQ(manager->GetPopup<OtherPopup>(), popupA);
    // Class names and object names of the popups all contain this word, so a complaint naming
    // either would be caught.
    EXPECT_FALSE(log->Contains("Popup"));
    for (const engine::Ref<PopupBase>& popup : manager->arrPopups) {
        EXPECT_EQ(static_cast<OtherPopup*>(popup.Get())->inits, 1);
    }
}

// Start-up at 1/60 s puts the first offer at about 1.017 s: not yet at 1.0, due by 1.05. The reset
// near 4.0 moves it to about 5.0, so 4.95 is too early and 5.05 is late enough.
TEST_F(UIManagerTest, OfferWaitsDeltaTimeAfterStartAndAfterEachReset) {
    BuildStandardScene();
    rt.RunFrames(1);  // start-up runs in the first frame, at 1/60 s
    // Runs whole frames up to the given time. The small tolerance keeps rounding in the summed
    // frame times from adding one frame too many.
    const auto runUntil = [this](double seconds) {
        while (rt.time().time < seconds - 1e-9) {
            rt.RunFrames(1);
        }
    };

    runUntil(1.0);
    EXPECT_FALSE(manager->canShowAd) << "still within deltaTime of the start";
    runUntil(1.05);
    EXPECT_TRUE(manager->canShowAd);
    runUntil(4.0);
    EXPECT_TRUE(manager->canShowAd) << "stays true until reset";

    // A reset does two things at once: it clears the flag and counts deltaTime from the present
    // moment, not from the old target.
    manager->UpdateTargetTime();
    EXPECT_FALSE(manager->canShowAd);
    EXPECT_DOUBLE_EQ(manager->targetTime, rt.time().time + 1.0);
    runUntil(4.95);
    EXPECT_FALSE(manager->canShowAd);
    runUntil(5.05);
    EXPECT_TRUE(manager->canShowAd);
}

// No panel takes the key here, so the journal shows the full route. Popups were added as A, B and
// are asked B, A; the screens follow as OtherScreen, then ScreenMenu.
TEST_F(UIManagerTest, BackKeyAsksEveryPopupThenEveryScreenLastToFirstAndChangesNothing) {
    BuildStandardScene();
    rt.RunFrames(1);

    PressBack();

    EXPECT_EQ(journal, (Journal{"PopupB", "PopupA", "OtherScreen", "ScreenMenu"})) << "hidden panels are asked too";
    EXPECT_TRUE(Shown(*menu->cvGroup));
    EXPECT_TRUE(Hidden(*other->cvGroup));
    EXPECT_TRUE(Hidden(*popupA->canvasGroup));
    EXPECT_TRUE(Hidden(*popupB->canvasGroup));
}

TEST_F(UIManagerTest, BackKeyStopsAtThePanelThatTakesIt) {
    struct Case {
        const char* taker;
        Journal asked;
    };
    // Each expected list is a beginning of the full route, cut off after the taker. The menu is
    // left out because it comes last: its journal would look the same as when nobody takes the
    // key.
    const Case cases[] = {
        {"PopupB", {"PopupB"}},
        {"PopupA", {"PopupB", "PopupA"}},
        {"OtherScreen", {"PopupB", "PopupA", "OtherScreen"}},
    };
    BuildStandardScene();
    rt.RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taker);
        journal.clear();
        // All three flags are set anew in each round, so the taker of the round before lets the
        // key pass again.
        popupB->takesBack = std::string(c.taker) == "PopupB";
        popupA->takesBack = std::string(c.taker) == "PopupA";
        other->takesBack = std::string(c.taker) == "OtherScreen";
        PressBack();
        EXPECT_EQ(journal, c.asked);
    }
}

// Start-up at 1/60 s sets the offer for 61/60 s. Sixty more frames end right on it, which is not
// yet past it. The frame at 62/60 s would raise the flag, but the popup takes the key and the
// timer is not looked at; the next frame, without a key, raises it.
TEST_F(UIManagerTest, BackKeyTakenByAPanelHoldsTheOfferTimerForThatFrame) {
    BuildStandardScene();
    rt.RunFrames(1);
    popupB->takesBack = true;
    rt.RunFrames(60);  // up to the offer's time, 61/60 s
    ASSERT_FALSE(manager->canShowAd);

    PressBack();  // the first frame past it
    EXPECT_FALSE(manager->canShowAd);
    rt.RunFrames(1);
    EXPECT_TRUE(manager->canShowAd);
}

// Each call answers the panel it acted on, so a caller can go on with it directly. The panels next
// to it must keep their state.
TEST_F(UIManagerTest, TypedShowAndHideTouchOnlyTheNamedPanel) {
    BuildStandardScene();
    rt.RunFrames(1);

    EXPECT_EQ(manager->ShowScreen<OtherScreen>(), other);
    EXPECT_TRUE(Shown(*other->cvGroup));
    EXPECT_TRUE(Shown(*menu->cvGroup)) << "switching screens is the caller's work";
    EXPECT_EQ(manager->HideScreen<OtherScreen>(), other);
    EXPECT_TRUE(Hidden(*other->cvGroup));

    EXPECT_EQ(manager->ShowPopup<OtherPopup>(), popupB);
    EXPECT_TRUE(Shown(*popupB->canvasGroup));
    EXPECT_TRUE(Hidden(*popupA->canvasGroup));
    EXPECT_EQ(manager->HidePopup<OtherPopup>(), popupB);
    EXPECT_TRUE(Hidden(*popupB->canvasGroup));

    // Registered under its own class name only: a base class finds nothing.
    EXPECT_EQ(manager->GetScreen<CountingScreen>(), nullptr);
    // popupB derives from CountingPopup too, yet the answer is popupA, the one whose exact class
    // was asked for.
    EXPECT_EQ(manager->GetPopup<CountingPopup>(), popupA);
}

TEST_F(UIManagerTest, MissingPanelsGiveNoneAndOnlyShowScreenComplains) {
    BuildStandardScene();
    rt.RunFrames(1);
    // Drops what start-up may have logged, so the checks below count only the lines of these
    // calls.
    log->Clear();

    EXPECT_EQ(manager->GetScreen<MissingScreen>(), nullptr);
    EXPECT_EQ(manager->HideScreen<MissingScreen>(), nullptr);
    EXPECT_EQ(manager->GetPopup<MissingPopup>(), nullptr);
    EXPECT_EQ(manager->ShowPopup<MissingPopup>(), nullptr);
    EXPECT_EQ(manager->HidePopup<MissingPopup>(), nullptr);
    EXPECT_TRUE(log->Lines().empty());

    // The same missing screen that GetScreen and HideScreen passed over in silence now gives
    // exactly one error line, still with a null answer.
    EXPECT_EQ(manager->ShowScreen<MissingScreen>(), nullptr);
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_EQ(log->Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log->Lines()[0].text, "Invalid screen MissingScreen");
}

TEST_F(UIManagerTest, ReleaseReachesEveryScreenButNoPopup) {
    // These local classes count the calls and do nothing else on release, so the numbers show only
    // whom the manager reaches.
    class ReleasingScreen : public OtherScreen {
    public:
        int releases = 0;
        void OnRelease() override { ++releases; }
    };
    class ReleasingPopup : public OtherPopup {
    public:
        int releases = 0;
        void OnRelease() override { ++releases; }
    };
    ReleasingScreen* screen = nullptr;
    ReleasingPopup* popup = nullptr;
    {
        const engine::BuildScope build(rt.scene());
        manager = &rt.scene().CreateObject("UIManager").AddComponent<UIManager>();
        screen = &AddScreen<ReleasingScreen>("Releasing");
        popup = &AddPopup<ReleasingPopup>("ReleasingPopup");
    }
    rt.RunFrames(1);
    // Called directly while the scene is still alive, so the counters can be read afterwards.
    manager->OnRelease();
    EXPECT_EQ(screen->releases, 1);
    EXPECT_EQ(popup->releases, 0);
}

}  // namespace
