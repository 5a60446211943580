// The desktop toast: a strip at the bottom on the platform layer that lets touches through,
// gone after its time on the wall clock (in the background too), replaced by a newer message.
#include "platform/DesktopToast.h"

#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

using platform::DesktopToast;

namespace {

engine::SceneObject* FindToast(engine::Runtime& rt) {
    for (engine::Panel* panel : rt.scene().FindComponents<engine::Panel>()) {
        if (panel->object().Name() == DesktopToast::kObjectName) {
            return &panel->object();
        }
    }
    return nullptr;
}

TEST(DesktopToast, ShowsAtTheBottomOnThePlatformLayerWithoutTakingTouches) {
    engine::Runtime rt;
    DesktopToast toast(rt);
    toast.Show("No ads available right now");
    rt.RunFrames(1);
    engine::SceneObject* root = FindToast(rt);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<engine::Panel>()->layer, engine::UiLayer::Platform);
    EXPECT_EQ(root->GetComponent<engine::RectTransform>()->Layout().anchorMin.y, 0.0f);
    EXPECT_FALSE(root->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(toast.Shown(), "No ads available right now");
}

TEST(DesktopToast, GoesAwayOnTheWallClockEvenInTheBackground) {
    engine::Runtime rt;
    DesktopToast toast(rt);
    toast.Show("first");
    rt.RunFor(1.0);
    toast.Show("second");  // replaces the first and starts its own time
    EXPECT_EQ(toast.Shown(), "second");
    rt.PushBackground();
    rt.RunFor(DesktopToast::kSeconds - 0.1);
    EXPECT_EQ(toast.Shown(), "second");
    rt.RunFor(0.2);
    EXPECT_EQ(toast.Shown(), "");
    rt.PopBackground();
    rt.RunFrames(1);
    EXPECT_EQ(FindToast(rt), nullptr);
}

}  // namespace
