// Re-parenting that keeps the local placement, and clearing an object's children.
#include "game/framework/SceneObjectExtension.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "game/framework/ItemBullet.h"

namespace {

// Moves objects between parents and clears a list, checking what SceneObjectExtension leaves
// unchanged. SetParent is called on a component and on a transform, and must keep the local values
// while the world placement follows the new parent. DestroyAllChild must take the whole subtree
// but not the object it is called on.
TEST(SceneObjectExtensionTest, SetParentKeepsTheLocalPlacement) {
    engine::Runtime rt;
    engine::SceneObject& holder = rt.scene().CreateObject("holder");
    holder.transform().SetPosition({5, -2, 1});
    holder.transform().SetLocalEulerAngles({0, 0, 90});
    holder.transform().SetLocalScale({2, 2, 2});
    engine::SceneObject& bullet = rt.scene().CreateObject("bullet");
    // Under the holder this offset is scaled to (1, 0.5), turned to (-0.5, 1) and lands at (4.5,
    // -1, 1). Keeping the world position instead would change the local one to (1.125, 2.25,
    // -0.5), so the checks below tell the two apart.
    bullet.transform().SetLocalPosition({0.5f, 0.25f, 0});
    bullet.transform().SetLocalEulerAngles({0, 0, 30});
    bullet.transform().SetLocalScale({0.5f, 1, 1});
    auto& item = bullet.AddComponent<ItemBullet>();

    ItemBullet& same = SceneObjectExtension::SetParent(item, &holder.transform());
    EXPECT_EQ(&same, &item);
    const engine::Transform& t = bullet.transform();
    EXPECT_EQ(t.Parent(), &holder.transform());
    EXPECT_TRUE(engine::ApproxEqual(t.LocalPosition(), engine::Vector3{0.5f, 0.25f, 0}));
    EXPECT_TRUE(engine::ApproxEqual(t.LocalScale(), engine::Vector3{0.5f, 1, 1}));
    EXPECT_TRUE(engine::ApproxEqual(t.LocalEulerAngles(), engine::Vector3{0, 0, 30}));

    // A transform itself can be moved the same way, back to a root.
    SceneObjectExtension::SetParent(bullet.transform(), nullptr);
    EXPECT_EQ(t.Parent(), nullptr);
    EXPECT_TRUE(engine::ApproxEqual(t.LocalPosition(), engine::Vector3{0.5f, 0.25f, 0}));
}

TEST(SceneObjectExtensionTest, DestroyAllChildLeavesTheParent) {
    engine::Runtime rt;
    engine::SceneObject& list = rt.scene().CreateObject("list");
    const engine::Ref<engine::SceneObject> row = &rt.scene().CreateObject("row", &list.transform());
    const engine::Ref<engine::SceneObject> inner = &rt.scene().CreateObject("inner", &row->transform());
    rt.scene().CreateObject("row2", &list.transform());

    SceneObjectExtension::DestroyAllChild(list);
    // The Refs are read after a frame, once the destruction has gone through; inner shows that
    // grandchildren go as well.
    rt.RunFrames(1);
    EXPECT_FALSE(row);
    EXPECT_FALSE(inner);
    EXPECT_EQ(list.transform().ChildCount(), 0);
    EXPECT_FALSE(list.IsPendingDestroy());
}

}  // namespace
