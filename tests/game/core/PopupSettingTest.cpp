// The settings popup on the real Home scene: each toggle flips its setting in the stored profile
// and its picture; touch routing is off while it is open; a callback subscribed by its opener
// runs once when it closes, which is how the simulator gets its gun back.
#include "game/core/PopupSetting.h"

#include <gtest/gtest.h>

#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/modes/simulator/NormalModeRig.h"

namespace {

using testsupport::NormalModeRig;

// Taps the popup's real buttons on a full rig and compares the picture shown, the stored profile
// and the objects behind the popup. The tests first open it from the gun list or the simulator, so
// whatever the opener sets up is under test too. The popup reference comes out of the rig, so the
// rig must stay declared before it. Closing is checked a second time where callbacks matter, to
// show that they do not run again.
struct PopupSettingTest : ::testing::Test {
    NormalModeRig n;
    PopupSetting& popup = n.Settings();

    // A failed expectation does not stop the test: with both pictures off it reports the failure
    // and still returns false.
    [[nodiscard]] static bool On(const engine::Ref<engine::SceneObject>& on,
                                 const engine::Ref<engine::SceneObject>& off) {
        EXPECT_NE(on->ActiveSelf(), off->ActiveSelf()) << "exactly one picture of a pair";
        return on->ActiveSelf();
    }
};

TEST_F(PopupSettingTest, EachToggleFlipsItsStoredSettingAndItsPicture) {
    n.EnterList();
    n.Tap(n.List().btnSetting);
    ASSERT_TRUE(n.Shown(popup));
    EXPECT_TRUE(On(popup.iconSound_On, popup.iconSound_Off));
    EXPECT_TRUE(On(popup.iconVibrate_On, popup.iconVibrate_Off));
    EXPECT_FALSE(On(popup.iconFlash_On, popup.iconFlash_Off)) << "a fresh profile has the torch off";

    const struct {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::SceneObject> on;
        engine::Ref<engine::SceneObject> off;
        bool (*stored)(const DataSaveUser&);
    } toggles[] = {
        {popup.btnSound, popup.iconSound_On, popup.iconSound_Off, [](const DataSaveUser& s) { return s.isSoundOn; }},
        {popup.btnVibrate, popup.iconVibrate_On, popup.iconVibrate_Off,
         [](const DataSaveUser& s) { return s.isVibrationOn; }},
        {popup.btnFlash, popup.iconFlash_On, popup.iconFlash_Off, [](const DataSaveUser& s) { return s.isFlash; }},
    };
    for (const auto& toggle : toggles) {
        const bool before = On(toggle.on, toggle.off);
        // Sound starts on, so the two taps expect false, then true. Each setting ends where it
        // began, which the single tap after the loop relies on.
        for (const bool expected : {!before, before}) {
            n.Tap(toggle.button);
            EXPECT_EQ(On(toggle.on, toggle.off), expected);
            const std::optional<DataSaveUser> stored = DataUser::Stored();
            ASSERT_TRUE(stored);
            EXPECT_EQ(toggle.stored(*stored), expected) << "saved at once";
        }
    }
    const DataUser& user = *DataManager::Instance()->GetData<DataUser>();
    // The loop left the sound on, so one tap turns it off; this time the live profile object
    // answers, not the stored copy.
    n.Tap(popup.btnSound);
    EXPECT_FALSE(user.HasSound());
}

TEST_F(PopupSettingTest, FromTheSimulatorItHidesTheGunAndClosingBringsItBackOnce) {
    n.EnterList();
    n.Tap(n.Row(GunType::AK47).btnSelect);
    n.Tap(n.List().btnPlay);
    // Taken only after play was tapped, because with just the list open there is no gun to
    // dereference.
    GunBase& gun = *n.rig.Mode().Gun();
    n.Tap(n.Simulator().btnSetting);
    ASSERT_TRUE(n.Shown(popup));
    EXPECT_FALSE(gun.object().ActiveSelf());
    EXPECT_FALSE(InputManager::Instance()->object().ActiveSelf()) << "no touch reaches the gun behind";

    n.Tap(popup.btnClose);
    EXPECT_FALSE(n.Shown(popup));
    EXPECT_TRUE(gun.object().ActiveSelf());
    EXPECT_TRUE(InputManager::Instance()->object().ActiveSelf());

    // Opened and closed again without a new subscription, the old callback does not come back.
    gun.object().SetActive(false);
    // The gun was switched off by hand, so a leftover callback would show up as an active gun.
    // Calling the popup directly avoids the simulator's settings button.
    popup.OnShow();
    popup.OnHide();
    EXPECT_FALSE(gun.object().ActiveSelf());
}

TEST_F(PopupSettingTest, FromTheGunListClosingChangesNothingElse) {
    int calls = 0;
    // Two subscriptions tell the cases apart: 1 after the first close would mean the second
    // replaced the first, and 4 after the second close that neither was dropped.
    popup.SubscribeCallback([&calls] { ++calls; });
    popup.SubscribeCallback([&calls] { ++calls; });
    n.EnterList();
    n.Tap(n.List().btnSetting);
    n.Tap(popup.btnClose);
    EXPECT_EQ(calls, 2) << "every callback, once";
    n.Tap(n.List().btnSetting);
    n.Tap(popup.btnClose);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(NormalModeRig::Shown(n.List()));
    EXPECT_EQ(n.rig.Mode().Gun(), nullptr);
}

}  // namespace
