// Keys and gamepad buttons on the real Home scene: each works its on-screen button as a touch at
// the button's centre would, so none reaches a button that is hidden or covered; back and close
// of the panel on top; stepping through the gun list; the line of hints.
#include "game/core/KeyboardShortcuts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ScrollList.h"
#include "engine/UiSystem.h"
#include "game/ads/PopupNointernet.h"
#include "game/modes/range/RangeRig.h"
#include "game/modes/simulator/NormalModeRig.h"

namespace {

using testsupport::NormalModeRig;

// Keys are queued on the runtime's input while time moves by hand, and the tests then read the
// gun, the selected row or the panel shown. They mostly reach a screen by taps and only then press
// keys, so a failure points at the key and not at the way there. This fixture covers the gun list
// and the simulator; KeyboardShortcutsRangeTest, further down, does the same for the shooting
// range. Both have a Hold that keeps a key down for a while and runs one more frame after letting
// go, so the release is handled before the next check.
struct KeyboardShortcutsTest : ::testing::Test {
    NormalModeRig n;

    // From the menu to the AK-47 on the simulator, by touches.
    GunBase& PlayAk47() {
        // The order matters: the row exists once the list is open, and play takes the gun selected
        // by then.
        n.EnterList();
        n.Tap(n.Row(GunType::AK47).btnSelect);
        n.Tap(n.List().btnPlay);
        return *n.rig.Mode().Gun();
    }
    void Hold(const std::string& key, double seconds) {
        n.rig.rt.input().QueueKeyDown(key);
        n.rig.Seconds(seconds);
        n.rig.rt.input().QueueKeyUp(key);
        n.rig.rt.RunFrames(1);
    }
};

TEST_F(KeyboardShortcutsTest, TheGunKeysLoadRackSwitchAndHoldFireAsTheButtonsWould) {
    // The gun starts empty, so the 30 below can only come from the reload key.
    GunBase& gun = PlayAk47();
    n.Key("r");
    n.rig.Seconds(0.4);
    EXPECT_EQ(gun.bulletCount, 30);
    n.Key("f");
    n.rig.Seconds(0.5);
    // After these two presses the gun is in the mode where holding keeps firing, which the counts
    // below depend on.
    n.Key("l");
    n.Key("l");
    // Held for 1 s: the press fires, then a shot every 0.1 s.
    Hold("space", 1.0);
    // 30 less 11: one shot for the press and ten more in the second that follows.
    EXPECT_EQ(gun.bulletCount, 19);
    n.rig.Seconds(0.5);
    EXPECT_EQ(gun.bulletCount, 19) << "let go, it stops";
    Hold("gamepad_rt", 0.5);
    // The trigger held for half a second takes six: one for the press and five repeats, so 19
    // becomes 13.
    EXPECT_EQ(gun.bulletCount, 13);
    EXPECT_EQ(n.Simulator().tmpBulletCount->text, "13");
}

// What lies over the gun buttons, and what takes them off the screen: a key then does nothing.
TEST_F(KeyboardShortcutsTest, AKeyDoesNothingWhenItsButtonIsCoveredOrHidden) {
    GunBase& gun = PlayAk47();
    ScreenNormalModeSimulator& screen = n.Simulator();
    // Every cover needs an uncover that fully undoes it, since all cases share one gun and one
    // screen.
    const struct {
        const char* what;
        std::function<void()> cover;
        std::function<void()> uncover;
    } cases[] = {
        {"the settings popup", [&] { n.Tap(screen.btnSetting); }, [&] { n.Tap(n.Settings().btnClose); }},
        {"the tutorial panel", [&] { n.Tap(screen.btnTutorial); }, [&] { n.Tap(screen.btnCloseTutorial); }},
        {"the no-internet cover",
         [&] {
             // No tap opens this cover: losing the network brings it up, so frames have to run
             // before it is there.
             n.network.DropNetwork();
             n.rig.rt.RunFrames(2);
         },
         [&] {
             n.network.RestoreNetwork();
             n.rig.rt.RunFrames(2);
         }},
        {"the hidden controls", [&] { n.Tap(screen.btnHideUI); }, [&] { n.Tap(screen.btnHideUI); }},
    };
    for (const auto& c : cases) {
        c.cover();
        n.rig.rt.RunFrames(1);
        n.Key("r");
        // This is as long as a working reload needs. A shorter wait would read 0 even if the key
        // had got through.
        n.rig.Seconds(0.4);
        EXPECT_EQ(gun.bulletCount, 0) << c.what;
        c.uncover();
        n.rig.rt.RunFrames(1);
    }
    // The same key and wait now load the gun, which shows that the zeros above came from the
    // covers.
    n.Key("r");
    n.rig.Seconds(0.4);
    EXPECT_EQ(gun.bulletCount, 30) << "uncovered, the key works";
}

TEST_F(KeyboardShortcutsTest, BackspaceAndBPressTheShownCloseOrBackOfThePanelOnTopEscapeChangesNothing) {
    n.EnterList();
    n.Tap(n.List().btnSetting);
    n.Key("back");
    EXPECT_TRUE(n.Shown(n.Settings())) << "Escape is the back key every panel is asked about";
    n.Key("backspace");
    EXPECT_FALSE(n.Shown(n.Settings()));
    EXPECT_TRUE(NormalModeRig::Shown(n.List())) << "one press, one panel";

    n.Tap(n.Row(GunType::AK47).btnSelect);
    n.Tap(n.List().btnPlay);
    // Two buttons now answer to the same key: the tutorial's close and the simulator's back. The
    // first press must take the close, the second the back.
    n.Tap(n.Simulator().btnTutorial);
    n.Key("gamepad_b");
    EXPECT_FALSE(n.Simulator().panelTutorial->object().ActiveSelf()) << "the tutorial's close lies over back";
    EXPECT_TRUE(NormalModeRig::Shown(n.Simulator()));
    n.Key("gamepad_b");
    EXPECT_TRUE(NormalModeRig::Shown(n.List()));
    n.Key("backspace");
    EXPECT_TRUE(NormalModeRig::Shown(n.Menu()));
    n.Key("backspace");
    EXPECT_TRUE(NormalModeRig::Shown(n.Menu())) << "the menu has no back";
}

TEST_F(KeyboardShortcutsTest, ArrowsStepThroughUnlockedRowsWithoutWrappingAndEnterPlays) {
    n.EnterList();
    ScreenNormalModeSelectGun& list = n.List();
    n.Key("up");
    EXPECT_EQ(list.currentItem->gunData.gunType, GunType::M9) << "no wrapping past the first";
    n.Key("down");
    EXPECT_EQ(list.currentItem->gunData.gunType, GunType::DE);
    // Right steps forward just as down does.
    n.Key("gamepad_right");
    EXPECT_EQ(list.currentItem->gunData.gunType, GunType::ANACONDA) << "the locked DE Abstract is skipped";
    // Enter on a gun whose model is not drawn keeps the list: play is off.
    ItemGun& chosen = *list.currentItem;
    chosen.gunData.gunPrefab.simulator = nullptr;
    // The gun is selected again so that the list takes in the missing model; changing the data
    // alone would not be a selection.
    list.SelectGun(&chosen, chosen.gunData);
    n.Key("enter");
    EXPECT_TRUE(NormalModeRig::Shown(list)) << "play is off";

    const engine::UiSystem& ui = n.rig.rt.ui();
    // The content moves inside its parent, so the parent's rectangle is the visible part of the
    // list.
    const engine::SceneObject& viewport = list.content->transform().Parent()->object();
    // Enough presses to run into the end of the list and go on pressing there.
    for (int i = 0; i < 30; ++i) {
        n.Key("down");
        // The chosen row is scrolled into the list's view, as a finger would scroll to it.
        const engine::Rect row = ui.ReferenceRectOf(list.currentItem->object());
        const engine::Rect view = ui.ReferenceRectOf(viewport);
        // Both edges of the row must lie inside the view, with half a unit allowed for rounding.
        EXPECT_GE(row.y, view.y - 0.5f);
        EXPECT_LE(row.y + row.height, view.y + view.height + 0.5f);
    }
    EXPECT_EQ(list.currentItem->gunData.gunType, GunType::M2MACHINE) << "no wrapping past the last unlocked";
    // Going up stops at the first row, so this loop ends only because the AK-47 is unlocked and
    // lies above the last row.
    while (list.currentItem->gunData.gunType != GunType::AK47) {
        n.Key("gamepad_up");
    }
    n.Key("gamepad_a");
    EXPECT_TRUE(NormalModeRig::Shown(n.Simulator()));
    EXPECT_EQ(n.rig.Mode().Gun()->gunData.gunType, GunType::AK47);
}

TEST_F(KeyboardShortcutsTest, TheListsKeysDoNothingBehindAPopup) {
    n.LoadAds();
    n.EnterList();
    // With the AK-47 chosen there are unlocked rows both above and below, so either arrow would
    // change the selection if it got through.
    n.Tap(n.Row(GunType::AK47).btnSelect);
    n.Tap(n.Row(GunType::AK47LAVA).btnLock);
    n.rig.Seconds(1);
    ASSERT_TRUE(n.Shown(n.UnlockGun()));
    // Taken once the popup is open, so scrolling done by the taps before it does not count.
    const engine::Vector2 scrolled = engine::ScrollList::Enclosing(n.Row(GunType::M9).object())->NormalizedPosition();
    for (const char* key : {"down", "up", "enter", "gamepad_a"}) {
        n.Key(key);
        EXPECT_EQ(n.List().currentItem->gunData.gunType, GunType::AK47) << key;
        EXPECT_TRUE(NormalModeRig::Shown(n.List())) << key;
    }
    EXPECT_EQ(engine::ScrollList::Enclosing(n.Row(GunType::M9).object())->NormalizedPosition().y, scrolled.y)
        << "not even scrolled behind the popup";
}

TEST_F(KeyboardShortcutsTest, TheHintLineShowsOnceAKeyIsUsedAndHidesAtTheNextTouch) {
    PlayAk47();
    engine::SceneObject& line = n.Simulator().tmpShortcuts->object();
    // The simulator was reached by touches alone, so no key has been used yet.
    EXPECT_FALSE(n.Shown(line));
    n.Key("r");
    EXPECT_TRUE(n.Shown(line));
    n.Tap(n.Simulator().btnReload);
    EXPECT_FALSE(n.Shown(line));
    n.Key("back");
    EXPECT_TRUE(n.Shown(line)) << "Escape is a key in use too";
}

}  // namespace

// The range by keys: held arrows and the left stick aim a drag step a frame as a finger would, only
// while nothing covers the screen; Space fires; the carousel's arrows and Enter; the level list's
// selection; the result's Enter (Next when shown, else Replay).
struct KeyboardShortcutsRangeTest : ::testing::Test {
    testsupport::RangeRig r;
    // Counted in frames and not seconds, because aiming moves one step a frame.
    void Hold(const std::string& key, int frames) {
        r.rt().input().QueueKeyDown(key);
        r.rt().RunFrames(frames);
        r.rt().input().QueueKeyUp(key);
        r.rt().RunFrames(1);
    }
    [[nodiscard]] engine::Vector3 Aim() { return r.Player().transform().LocalPosition(); }
};

TEST_F(KeyboardShortcutsRangeTest, HeldArrowsAndTheStickAimAtTheDragSpeedUnlessSomethingCoversTheScreen) {
    r.Start(testsupport::RangeRig::WithLevel(GunType::M9, 10, 30, 5, 0));
    // The speed is per second and the clock runs 60 frames a second, so this is the way covered in
    // one frame.
    const float step = r.Player().playerMovement->speed / 60.0f;
    const struct {
        const char* key;
        engine::Vector3 way;
    } cases[] = {{"left", {-1, 0, 0}},
                 {"up", {0, 1, 0}},
                 {"gamepad_stick_right", {1, 0, 0}},
                 {"gamepad_stick_down", {0, -1, 0}}};
    for (const auto& c : cases) {
        // Each case measures from where the one before it left the aim, so only the difference
        // counts.
        const engine::Vector3 before = Aim();
        Hold(c.key, 10);
        EXPECT_TRUE(engine::ApproxEqual(Aim() - before, c.way * (10 * step), 1e-4f)) << c.key;
    }
    const engine::Vector3 before = Aim();
    r.n.Tap(r.Gameplay().btnSetting);
    ASSERT_TRUE(r.n.Shown(r.n.Settings()));
    Hold("left", 10);
    EXPECT_EQ(Aim(), before) << "not under a popup";
    r.n.Tap(r.n.Settings().btnClose);
    Hold("space", 1);
    // One frame of Space is one shot.
    EXPECT_EQ(r.Player().bullet, 4) << "Space fires";
}

TEST_F(KeyboardShortcutsRangeTest, TheCarouselLevelListAndResultTakeTheirKeys) {
    r.n.Tap(r.n.Menu().btnMasterMode);
    r.rt().RunFrames(1);
    ScreenShootingRangeSelectGun& carousel = r.Carousel();
    r.n.Key("left");
    r.rig().Seconds(0.6);
    // Unlike the gun list, the carousel wraps: left from 0 goes to 11, the last of its twelve
    // guns, and right comes back to 0.
    EXPECT_EQ(carousel.index, 11);
    r.n.Key("gamepad_right");
    r.rig().Seconds(0.6);
    EXPECT_EQ(carousel.index, 0);
    r.n.Key("enter");
    r.rt().RunFrames(1);
    ASSERT_TRUE(testsupport::NormalModeRig::Shown(r.Levels()));
    EXPECT_EQ(r.Levels().content.gunType, GunType::M9);

    // The level list opens with no selection, so Enter has nothing to start.
    r.n.Key("enter");
    EXPECT_TRUE(testsupport::NormalModeRig::Shown(r.Levels())) << "nothing selected yet";
    r.n.Key("down");
    r.n.Key("down");  // the only playable level stays selected
    r.n.Key("enter");
    r.rt().RunFrames(1);
    ASSERT_TRUE(testsupport::NormalModeRig::Shown(r.Gameplay()));
    EXPECT_EQ(r.Range().shootingRangeIndex, 0);

    // The score is set directly instead of by shooting, and before OnDoneLevel, which ends the
    // level with it. 12 points are a fail and the 30 further down a pass.
    r.Gameplay().UpdatePoint(12.0f, {}, 0, 0);
    r.Range().OnDoneLevel();
    r.ToResult();
    r.n.Key("enter");
    r.rt().RunFrames(2);
    EXPECT_TRUE(testsupport::NormalModeRig::Shown(r.Gameplay())) << "a fail: Enter replays";
    r.Gameplay().UpdatePoint(30.0f, {}, 0, 0);
    r.Range().OnDoneLevel();
    r.ToResult();
    r.n.Key("gamepad_a");
    r.rt().RunFrames(2);
    EXPECT_TRUE(testsupport::NormalModeRig::Shown(r.Levels())) << "a pass: Enter is Next";
}
