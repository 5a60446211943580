// The Home scene's panels as the look rules ask: every text at least 28 reference pixels and
// every button at least 96 across as drawn (scales included, the unlock popup settled), every
// panel hidden at start but the menu, and the widgets where the scripts find them.
#include "game/scenes/HomeScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UiSystem.h"
#include "game/modes/simulator/NormalModeRig.h"

namespace {

using testsupport::NormalModeRig;

std::string PathOf(const engine::SceneObject& object) {
    const engine::Transform* parent = object.transform().Parent();
    return parent == nullptr ? object.Name() : PathOf(parent->object()) + "/" + object.Name();
}

TEST(HomeSceneTest, EveryPanelStartsHiddenButTheMenu) {
    NormalModeRig n;
    const std::vector<engine::Panel*> shown = n.rig.rt.ui().ShownPanels();
    std::vector<std::string> names;
    for (const engine::Panel* panel : shown) {
        if (panel->layer != engine::UiLayer::Platform) {
            names.push_back(panel->object().Name());
        }
    }
    EXPECT_EQ(names, std::vector<std::string>{"ScreenMenu"});
    EXPECT_EQ(n.Ui().dicScreens.size(), 7U);
    EXPECT_EQ(n.Ui().dicPopups.size(), 8U);
}

TEST(HomeSceneTest, TextsAndButtonsAreLargeEnoughOnEveryPanel) {
    NormalModeRig n;
    // Each panel up in turn, its motions over, as the player sees it.
    n.UnlockGun().SetData(testsupport::GunDataOf(GunType::AK47));
    for (engine::Panel* panel : n.rig.rt.ui().PanelsInDrawOrder()) {
        if (panel->layer == engine::UiLayer::Platform) {
            continue;
        }
        for (const auto& screen : n.Ui().arrScreens) {
            if (&screen->object() == &panel->object()) {
                screen->OnShow();
            }
        }
        for (const auto& popup : n.Ui().arrPopups) {
            if (&popup->object() == &panel->object()) {
                popup->OnShow();
            }
        }
    }
    n.rig.Seconds(1.2);
    const engine::UiSystem& ui = n.rig.rt.ui();
    int texts = 0;
    int buttons = 0;
    for (engine::Panel* panel : ui.PanelsInDrawOrder()) {
        if (panel->layer == engine::UiLayer::Platform) {
            continue;
        }
        for (const engine::Text* text : panel->object().GetComponentsInChildren<engine::Text>(true)) {
            const auto* rect = text->object().GetComponent<engine::RectTransform>();
            const float scale = rect != nullptr ? std::abs(rect->Frame().scale.y) : 1.0f;
            EXPECT_GE(text->fontSize * scale, 28.0f - 1e-3f) << PathOf(text->object());
            ++texts;
        }
        for (const engine::Button* button : panel->object().GetComponentsInChildren<engine::Button>(true)) {
            const engine::Rect drawn = ui.ReferenceRectOf(button->object());
            EXPECT_GE(std::min(drawn.width, drawn.height), 96.0f - 1e-3f) << PathOf(button->object());
            ++buttons;
        }
    }
    EXPECT_GT(texts, 50);
    EXPECT_GT(buttons, 60) << "the gun list's rows included";
}

}  // namespace
