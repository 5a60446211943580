// The menu's master-mode buttons follow the profile each time the menu is shown.
#include "game/core/ScreenMenu.h"

#include <gtest/gtest.h>

#include <optional>

#include "TestSupport.h"
#include "engine/FileWriter.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/UIManager.h"
#include "game/scenes/MenuLayout.h"

namespace {

class ScreenMenuTest : public testing::Test {
protected:
    // The Home scene's part that the menu needs: the profile, the menu and the UI manager.
    // `isCheat` makes a fresh profile start with the master mode open.
    void Build(bool isCheat) {
        opened = engine::PreferenceStore::Open(dir.path(), writer);
        ASSERT_TRUE(opened.store.has_value()) << opened.error;
        rt.SetPrefs(&*opened.store);
        const engine::BuildScope build(rt.scene());
        engine::SceneObject& data = rt.scene().CreateObject("DataManager");
        user = &data.AddComponent<DataUser>();
        user->isCheat = isCheat;
        auto& manager = data.AddComponent<DataManager>();
        manager.gameDatasList.emplace_back(user);
        menu = &BuildScreenMenu(rt.scene());
        auto& ui = rt.scene().CreateObject("UIManager").AddComponent<UIManager>();
        ui.arrScreens.emplace_back(menu);
    }

    [[nodiscard]] bool OpenShown() const { return menu->btnMasterMode->object().ActiveSelf(); }
    [[nodiscard]] bool LockedShown() const { return menu->btnMasterModeClocked->object().ActiveSelf(); }
    [[nodiscard]] float PulseScale() const { return menu->btnMasterTrans->LocalScale().x; }

    // The store outlives the runtime, whose shutdown still saves the profile into it.
    testsupport::TempDir dir;
    engine::FileWriter writer;
    engine::PreferenceStore::OpenResult opened;
    engine::Runtime rt;
    DataUser* user = nullptr;
    ScreenMenu* menu = nullptr;
};

// The menu at start-up, with a fresh profile that starts locked or open.
class ScreenMenuStartTest : public ScreenMenuTest, public testing::WithParamInterface<bool> {};

TEST_P(ScreenMenuStartTest, ShowsExactlyOneMasterButtonAsTheProfileSays) {
    const bool open = GetParam();
    Build(open);
    rt.RunFrames(1);

    EXPECT_TRUE(menu->isShowing);
    EXPECT_EQ(OpenShown(), open);
    EXPECT_EQ(LockedShown(), !open);
    EXPECT_TRUE(menu->btnNormalMode->object().ActiveSelf());
}

TEST_P(ScreenMenuStartTest, OnlyTheOpenButtonPulsesBackAndForth) {
    const bool open = GetParam();
    Build(open);
    rt.RunFrames(45);  // 0.75 s after the menu was shown in the first frame
    EXPECT_NEAR(PulseScale(), open ? 1.1f : 1.0f, 0.002f);
    rt.RunFrames(45);
    EXPECT_NEAR(PulseScale(), 1.0f, 0.002f) << "a yoyo comes back";
    rt.RunFrames(600);
    EXPECT_GE(PulseScale(), 1.0f);
    EXPECT_LE(PulseScale(), 1.1f + 1e-4f);
    EXPECT_EQ(rt.tweens().Kill(&*menu->btnMasterTrans), open ? 1 : 0) << "for ever, and one pulse only";
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScreenMenuStartTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Open" : "Locked"; });

TEST_F(ScreenMenuTest, ShowingAgainFollowsAModeOpenedMeanwhile) {
    Build(false);
    rt.RunFrames(1);
    ASSERT_TRUE(LockedShown());

    menu->OnHide();
    user->dataSave.isUnlockMasterMode = true;
    menu->OnShow();
    EXPECT_TRUE(OpenShown());
    EXPECT_FALSE(LockedShown());

    // Shown a second time, the pulse restarts instead of running twice.
    menu->OnShow();
    EXPECT_EQ(rt.tweens().Kill(&*menu->btnMasterTrans), 1);
}

}  // namespace
