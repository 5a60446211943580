// The generic home, in-game, win and lose panels: play goes from home to in-game, next from the
// win popup back home, and the lose popup's buttons only close it.
#include "game/core/ScreenHome.h"

#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/core/PopupLose.h"
#include "game/core/PopupWin.h"
#include "game/core/ScreenInGame.h"
#include "game/core/UIManager.h"

namespace {

// Builds two screens, two popups and a UI manager by hand, then calls the button handlers
// directly, with no taps or button objects. The manager's arrays are filled before the first frame
// runs, and the tests act only after that frame. Where a handler led is read from the showing flag
// of a screen and from the touch blocking of a popup.
struct GenericPanelsTest : ::testing::Test {
    engine::Runtime rt;
    ScreenHome* home = nullptr;
    ScreenInGame* inGame = nullptr;
    PopupWin* win = nullptr;
    PopupLose* lose = nullptr;

    // Types derived from ScreenBase keep their group in cvGroup, the others in canvasGroup. The
    // choice is made at compile time, so the branch naming a field the type lacks is discarded.
    template <typename T>
    T& Make(engine::Scene& scene, const char* name) {
        engine::SceneObject& object = scene.CreateObject(name);
        T& panel = object.AddComponent<T>();
        auto& group = object.AddComponent<engine::CanvasGroup>();
        if constexpr (std::is_base_of_v<ScreenBase, T>) {
            panel.cvGroup = group;
        } else {
            panel.canvasGroup = group;
        }
        return panel;
    }

    void SetUp() override {
        {
            // The inner braces end this scope before the frame below runs, with the panels and
            // both arrays complete.
            const engine::BuildScope build(rt.scene());
            home = &Make<ScreenHome>(rt.scene(), "ScreenHome");
            inGame = &Make<ScreenInGame>(rt.scene(), "ScreenInGame");
            win = &Make<PopupWin>(rt.scene(), "PopupWin");
            lose = &Make<PopupLose>(rt.scene(), "PopupLose");
            auto& ui = rt.scene().CreateObject("UIManager").AddComponent<UIManager>();
            ui.arrScreens = {engine::Ref<ScreenBase>(static_cast<ScreenBase&>(*home)),
                             engine::Ref<ScreenBase>(static_cast<ScreenBase&>(*inGame))};
            ui.arrPopups = {engine::Ref<PopupBase>(static_cast<PopupBase&>(*win)),
                            engine::Ref<PopupBase>(static_cast<PopupBase&>(*lose))};
        }
        rt.RunFrames(1);
    }
    [[nodiscard]] static bool Shown(const PopupBase& popup) { return popup.canvasGroup->blocksRaycasts; }
};

TEST_F(GenericPanelsTest, PlayLeadsInAndNextLeadsBackHome) {
    home->OnShow();
    home->OnBtnPlayClick();
    EXPECT_FALSE(home->isShowing);
    EXPECT_TRUE(inGame->isShowing);

    // In-game is still showing from the step above, so next has both the popup and that screen to
    // close before home is back.
    win->OnShow();
    win->OnBtnNextClick();
    EXPECT_FALSE(Shown(*win));
    EXPECT_FALSE(inGame->isShowing);
    EXPECT_TRUE(home->isShowing);
}

TEST_F(GenericPanelsTest, TheLosePopupsButtonsOnlyCloseIt) {
    inGame->OnShow();
    for (void (PopupLose::*button)() : {&PopupLose::OnBtnReplayClick, &PopupLose::OnBtnHomeClick}) {
        // Shown again on each pass, since the previous button closed it; in-game was shown once
        // and must last through both.
        lose->OnShow();
        (lose->*button)();
        EXPECT_FALSE(Shown(*lose));
        EXPECT_TRUE(inGame->isShowing);
        EXPECT_FALSE(home->isShowing);
    }
}

}  // namespace
