// World placement through a chain of parents, and re-parenting with and without keeping the
// world placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Builds small parent chains in a scene and checks the placement each transform reports against
// values worked out by hand or read before a change. Make sets objects up from local values; the
// tests then read world values back, write world values, or move a child between parents. No frame
// is run, so placement, child lists and activity have to be up to date as soon as each call
// returns.
struct TransformTest : ::testing::Test {
    Runtime rt;

    Transform& Make(const std::string& name, Vector3 position = Vector3::Zero(),
                    Quaternion rotation = Quaternion::Identity(), Vector3 scale = Vector3::One(),
                    Transform* parent = nullptr) {
        // The parent is attached first, so the three values set next are local to it. Tests keep
        // the returned reference while they create more objects, so a transform has to stay at its
        // address as the scene grows.
        Transform& t = rt.scene().CreateObject(name, parent).transform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(scale);
        return t;
    }
};

TEST_F(TransformTest, WorldPlacementComposesTheParentChain) {
    // A parent turned a quarter about up and doubled: its +x runs along world -z, two units a step.
    Transform& parent = Make("parent", {1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Transform& child = Make("child", {1, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 3, 1}, &parent);
    Transform& grandchild = Make("grandchild", {0, 0, 1}, Quaternion::Identity(), Vector3::One(), &child);

    EXPECT_TRUE(ApproxEqual(child.Position(), {1, 2, 1}));
    EXPECT_TRUE(ApproxEqual(child.Forward(), -Vector3::Forward())) << "two quarter turns";
    EXPECT_TRUE(ApproxEqual(child.LossyScale(), {2, 6, 2}));
    // One step along the child's forward is two world units along world -z.
    EXPECT_TRUE(ApproxEqual(grandchild.Position(), {1, 2, -1}));
    EXPECT_TRUE(ApproxEqual(grandchild.Rotation(), child.Rotation()));

    // The three values differ and the child's scale is uneven, so a swapped axis or a scale
    // applied in the wrong order shows. Traced through: (0.5, -1, 2) scales to (0.5, -3, 2), the
    // child's turn and offset give (3, -3, -0.5), and the parent takes that to (0, -4, -3).
    const Vector3 local{0.5f, -1, 2};
    const Vector3 world = child.TransformPoint(local);
    EXPECT_TRUE(ApproxEqual(world, child.LocalToWorldMatrix().MultiplyPoint(local)));
    EXPECT_TRUE(ApproxEqual(child.InverseTransformPoint(world), local));
    EXPECT_TRUE(ApproxEqual(child.TransformDirection(Vector3::Right()), child.Right())) << "directions ignore scale";
    EXPECT_TRUE(ApproxEqual(child.InverseTransformDirection(child.Up()), Vector3::Up()));
}

TEST_F(TransformTest, SettingWorldPlacementUnderATurnedScaledParent) {
    Transform& parent = Make("parent", {-3, 1, 4}, Quaternion::Euler(20, -70, 35), {2, 0.5f, 3});
    Transform& child = Make("child", Vector3::Zero(), Quaternion::Identity(), Vector3::One(), &parent);
    struct Case {
        Vector3 position;
        Vector3 euler;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}}, {{5, -2, 7}, {10, 20, 30}}, {{-1, 9, 0.5f}, {-80, 190, -45}}};
    for (const Case& c : cases) {
        child.SetPosition(c.position);
        child.SetRotation(Quaternion::Euler(c.euler));
        EXPECT_TRUE(ApproxEqual(child.Position(), c.position, 1e-3f));
        EXPECT_TRUE(ApproxEqual(child.Rotation(), Quaternion::Euler(c.euler)));
        // The world values are stored as local ones: moving the parent carries the child along.
        EXPECT_TRUE(ApproxEqual(parent.TransformPoint(child.LocalPosition()), c.position, 1e-3f));
    }
    // These are world angles, so the local rotation has to make up for the parent's turn.
    child.SetEulerAngles({0, 45, 0});
    EXPECT_TRUE(ApproxEqual(child.Rotation(), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(ApproxEqual(child.EulerAngles(), {0, 45, 0}, 1e-2f));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    struct Case {
        const char* what;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    const Case parents[] = {
        {"moved", {4, -1, 2}, {0, 0, 0}, {1, 1, 1}},
        {"turned", {0, 0, 0}, {30, 60, 90}, {1, 1, 1}},
        {"uniformly scaled and turned", {1, 2, 3}, {-45, 10, 0}, {3, 3, 3}},
        {"stretched along its axes", {-2, 0, 5}, {0, 0, 0}, {2, 0.5f, 4}},
    };
    for (const Case& p : parents) {
        SCOPED_TRACE(p.what);
        Transform& newParent = Make("newParent", p.position, Quaternion::Euler(p.euler), p.scale);
        Transform& oldParent = Make("oldParent", {1, 1, 1}, Quaternion::Euler(0, 30, 0), {2, 2, 2});
        Transform& child = Make("child", {1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1}, &oldParent);
        // Read before the move, since they are the reference for both re-parentings below. The
        // world scale is (2, 4, 2): the old parent's even 2 times the child's (1, 2, 1).
        const Vector3 position = child.Position();
        const Quaternion rotation = child.Rotation();
        const Vector3 scale = child.LossyScale();

        child.SetParent(&newParent, true);
        EXPECT_EQ(child.Parent(), &newParent);
        EXPECT_TRUE(ApproxEqual(child.Position(), position, 1e-3f));
        EXPECT_TRUE(ApproxEqual(child.Rotation(), rotation));
        EXPECT_TRUE(ApproxEqual(child.LossyScale(), scale, 1e-3f));

        // Second move, from the new parent to the root, still measured against the first values,
        // so an error made by either move shows.
        child.SetParent(nullptr, true);
        EXPECT_EQ(child.Parent(), nullptr);
        EXPECT_TRUE(ApproxEqual(child.LocalPosition(), position, 1e-3f)) << "a root's local placement is its world one";
        EXPECT_TRUE(ApproxEqual(child.LocalRotation(), rotation));
        EXPECT_TRUE(ApproxEqual(child.LocalScale(), scale, 1e-3f));
    }
}

TEST_F(TransformTest, ReparentingWithoutKeepingTheWorldCarriesTheLocalPlacement) {
    Transform& oldParent = Make("oldParent", {5, 5, 5}, Quaternion::Euler(0, 90, 0), {3, 3, 3});
    Transform& newParent = Make("newParent", {0, 10, 0}, Quaternion::Euler(0, 180, 0), {2, 2, 2});
    Transform& child = Make("child", {1, 0, 0}, Quaternion::Euler(0, 0, 90), {1, 1, 1}, &oldParent);

    // The child stays at (1, 0, 0) locally. The new parent doubles that to (2, 0, 0), its half
    // turn about up makes it (-2, 0, 0), and its offset of 10 up gives (-2, 10, 0).
    child.SetParent(&newParent, false);
    EXPECT_TRUE(ApproxEqual(child.LocalPosition(), {1, 0, 0}));
    EXPECT_TRUE(ApproxEqual(child.LocalRotation(), Quaternion::Euler(0, 0, 90)));
    EXPECT_TRUE(ApproxEqual(child.Position(), {-2, 10, 0})) << "the new parent's +x is world -x";
    EXPECT_TRUE(ApproxEqual(child.LossyScale(), {2, 2, 2}));
}

TEST_F(TransformTest, ReparentingUpdatesBothChildListsAndTheRoots) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& child = Make("child", Vector3::Zero(), Quaternion::Identity(), Vector3::One(), &a);
    Transform& other = Make("other", Vector3::Zero(), Quaternion::Identity(), Vector3::One(), &b);

    child.SetParent(&b);
    EXPECT_EQ(a.ChildCount(), 0);
    EXPECT_EQ(b.Children(), (std::vector<Transform*>{&other, &child}));
    EXPECT_EQ(b.Find("child"), &child);
    EXPECT_TRUE(child.IsChildOf(b));
    EXPECT_FALSE(child.IsChildOf(a));

    child.SetParent(nullptr);
    // A copy, compared again below after calls that should change nothing. The child became a root
    // last, so it stands last.
    const std::vector<SceneObject*> roots = rt.scene().Roots();
    EXPECT_EQ(roots, (std::vector<SceneObject*>{&a.object(), &b.object(), &child.object()}));

    // Re-parenting to where it already is moves nothing, a root included.
    a.SetParent(nullptr);
    other.SetParent(&b);
    // Had a been taken out and added again, it would now stand behind the child.
    EXPECT_EQ(rt.scene().Roots(), roots);
    EXPECT_EQ(other.SiblingIndex(), 0);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInTheHierarchy) {
    Transform& hidden = Make("hidden");
    hidden.object().SetActive(false);
    Transform& child = Make("child");

    child.SetParent(&hidden);
    // Only the state in the hierarchy follows the parent. The object's own flag is kept, so
    // leaving the hidden parent brings the child back without a SetActive call.
    EXPECT_TRUE(child.object().ActiveSelf());
    EXPECT_FALSE(child.object().ActiveInHierarchy());
    child.SetParent(nullptr);
    EXPECT_TRUE(child.object().ActiveInHierarchy());
}

}  // namespace
