// The menu's widgets: where scripts find them, what the fields point at, and the sizes the look
// rules ask for.
#include "game/scenes/MenuLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/CanvasGroup.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/UiRaycaster.h"
#include "engine/UiSystem.h"

namespace {

// The object's path from its root, as scripts spell it ("ScreenMenu/btnNormalMode").
std::string PathOf(const engine::SceneObject& object) {
    // The recursion climbs to the object without a parent and adds names on the way back, so the
    // root comes first. A root alone gives just its own name, with no slash.
    const engine::Transform* parent = object.transform().Parent();
    return parent == nullptr ? object.Name() : PathOf(parent->object()) + "/" + object.Name();
}

// No frame is run here, so everything checked is what BuildScreenMenu itself leaves in the scene.
TEST(MenuLayoutTest, FieldsPointAtWidgetsNamedAfterThemUnderTheMenuPanel) {
    engine::Runtime rt;
    const ScreenMenu& menu = BuildScreenMenu(rt.scene());

    const engine::SceneObject& panel = menu.object();
    EXPECT_EQ(panel.Name(), "ScreenMenu");
    // This has to be an ASSERT, because the next line reads the layer through the same pointer.
    ASSERT_NE(panel.GetComponent<engine::Panel>(), nullptr);
    EXPECT_EQ(panel.GetComponent<engine::Panel>()->layer, engine::UiLayer::Screens);
    EXPECT_NE(panel.GetComponent<engine::UiRaycaster>(), nullptr);
    EXPECT_EQ(menu.cvGroup.Get(), panel.GetComponent<engine::CanvasGroup>());

    // The expected path is a literal, so renaming or moving a widget fails here even while the
    // field still points at it.
    struct Field {
        const engine::SceneObject* object;
        const char* path;
    };
    const Field fields[] = {
        {&menu.btnNormalMode->object(), "ScreenMenu/btnNormalMode"},
        {&menu.btnMasterMode->object(), "ScreenMenu/btnMasterMode"},
        {&menu.btnMasterModeClocked->object(), "ScreenMenu/btnMasterModeClocked"},
    };
    for (const Field& field : fields) {
        EXPECT_EQ(PathOf(*field.object), field.path);
        EXPECT_GE(field.object->GetComponent<engine::RectTransform>()->Size().y, 96.0f) << field.path;
    }
    // The addresses are compared: the field must be the transform of this very button, not of
    // another one that happens to match it.
    EXPECT_EQ(menu.btnMasterTrans.Get(), &menu.btnMasterMode->transform());
    EXPECT_NE(rt.scene().Find("tmpTitle"), nullptr);
    EXPECT_NE(rt.scene().Find("tmpLocked"), nullptr);
}

TEST(MenuLayoutTest, EveryTextIsLargeEnoughToRead) {
    engine::Runtime rt;
    const ScreenMenu& menu = BuildScreenMenu(rt.scene());
    const auto texts = menu.object().GetComponentsInChildren<engine::Text>(true);
    // With no texts at all the loop below would check nothing and the test would pass.
    ASSERT_FALSE(texts.empty());
    for (const engine::Text* text : texts) {
        EXPECT_GE(text->fontSize, 28.0f) << PathOf(text->object());
    }
    EXPECT_EQ(static_cast<const engine::Text*>(rt.scene().Find("tmpTitle")->GetComponent<engine::Text>())->text,
              "ARMORY");
}

// The menu is up only once the UI manager shows it; then its buttons take touches and are not
// drawn disabled.
TEST(MenuLayoutTest, StartsHiddenAndIsLiveOnceShown) {
    engine::Runtime rt;
    ScreenMenu& menu = BuildScreenMenu(rt.scene());
    rt.RunFrames(1);
    EXPECT_FALSE(rt.ui().IsShown(menu.object()));

    // The test calls OnShow itself, in place of the UI manager, and runs a frame before it reads
    // the new state.
    menu.OnShow();
    rt.RunFrames(1);
    EXPECT_TRUE(rt.ui().IsShown(menu.object()));
    EXPECT_TRUE(menu.btnNormalMode->IsInteractable());
    EXPECT_TRUE(menu.btnMasterModeClocked->IsInteractable());
}

}  // namespace
