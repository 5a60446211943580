// Ray casts against box colliders: the nearest box wins, oriented and scaled boxes are hit where
// they really are, and only colliders on objects active in the hierarchy take part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

struct PhysicsTest : ::testing::Test {
    Runtime rt;

    BoxCollider& MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3::One(),
                         Transform* parent = nullptr) {
        SceneObject& object = rt.scene().CreateObject(name, parent);
        object.transform().SetPosition(position);
        return object.AddComponent<BoxCollider>(Vector3::Zero(), size);
    }
    [[nodiscard]] std::optional<RaycastHit> Cast(Vector3 origin, Vector3 direction) {
        return rt.physics().Raycast(Ray{origin, direction.Normalized()});
    }
};

TEST_F(PhysicsTest, NearestOfTwoBoxesIsHitAtItsFace) {
    BoxCollider& far = MakeBox("far", {0, 0, 10});
    BoxCollider& near = MakeBox("near", {0, 0, 5}, {2, 2, 2});

    const std::optional<RaycastHit> hit = Cast({0, 0, 0}, Vector3::Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_TRUE(ApproxEqual(hit->point, {0, 0, 4}));
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);

    // From the other side the order flips: creation order plays no part.
    const std::optional<RaycastHit> back = Cast({0, 0, 20}, -Vector3::Forward());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->collider, &far);
    EXPECT_TRUE(ApproxEqual(back->point, {0, 0, 10.5f}));
}

TEST_F(PhysicsTest, RaysThatPassBesideOrAwayFromABoxMiss) {
    MakeBox("box", {0, 0, 5});
    struct Case {
        const char* what;
        Vector3 origin;
        Vector3 direction;
    };
    const Case cases[] = {
        {"beside it", {0.6f, 0, 0}, Vector3::Forward()},
        {"away from it", {0, 0, 0}, -Vector3::Forward()},
        {"past a corner", {0, 0, 0}, {0.2f, 0.2f, 1.0f}},  // reaches x = 0.9 at the near face
        {"parallel to a face, outside", {0, 0.51f, 0}, Vector3::Forward()},
        {"starting beyond it", {0, 0, 6}, Vector3::Forward()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Cast(c.origin, c.direction)) << c.what;
    }
}

TEST_F(PhysicsTest, RayStartingInsideABoxHitsAtItsOrigin) {
    BoxCollider& box = MakeBox("box", {0, 0, 0}, {4, 4, 4});
    MakeBox("ahead", {0, 0, 10});

    const std::optional<RaycastHit> hit = Cast({0.5f, 1, 0}, Vector3::Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
    EXPECT_EQ(hit->distance, 0.0f);
    EXPECT_TRUE(ApproxEqual(hit->point, {0.5f, 1, 0}));
}

TEST_F(PhysicsTest, RotatedAndScaledBoxIsHitOnItsTurnedFace) {
    // A unit box stretched to 4 wide, 2 tall and 1 deep by a parent, then turned 45 degrees about
    // up, and its collider offset along its own x. In the world its centre sits at
    // (sqrt(2), 0, 10 - sqrt(2)) and its near face is a diagonal plane.
    SceneObject& holder = rt.scene().CreateObject("holder");
    holder.transform().SetLocalScale({2, 1, 1});
    holder.transform().SetPosition({0, 0, 10});
    SceneObject& boxObject = rt.scene().CreateObject("box", &holder.transform());
    boxObject.transform().SetLocalScale({1, 2, 1});
    holder.transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
    BoxCollider& box = boxObject.AddComponent<BoxCollider>(Vector3{1, 0, 0}, Vector3{2, 1, 1});

    const float r = std::sqrt(0.5f);
    EXPECT_TRUE(ApproxEqual(box.WorldCenter(), {2 * r, 0, 10 - 2 * r}));

    // Its near face (local z = -0.5) is the plane through (0, 0, 10) - 0.5 * (-r, 0, r) with
    // normal (r, 0, r) turned away: along +z from x = 2r it is met at z where
    // r * x + r * (z - 10) = -0.5, i.e. z = 10 - 0.5 / r - x.
    const std::optional<RaycastHit> hit = Cast({2 * r, 0.9f, 0}, Vector3::Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
    const float expectedZ = 10.0f - 0.5f / r - 2 * r;
    EXPECT_TRUE(ApproxEqual(hit->point, {2 * r, 0.9f, expectedZ}, 1e-3f));
    EXPECT_NEAR(hit->distance, expectedZ, 1e-3f);

    // The stretch is real: 0.9 up is inside the box's height of 2, 1.1 up is above it.
    EXPECT_FALSE(Cast({2 * r, 1.1f, 0}, Vector3::Forward()));
    // Unturned, the box would span x in [0, 4] at z near 10 and take this ray; turned, it does not.
    EXPECT_FALSE(Cast({3.5f, 0, 0}, Vector3::Forward()));
}

TEST_F(PhysicsTest, CollidersOnObjectsInactiveInTheHierarchyAreNotHit) {
    SceneObject& parent = rt.scene().CreateObject("parent");
    BoxCollider& nearChild = MakeBox("near", {0, 0, 5}, Vector3::One(), &parent.transform());
    BoxCollider& far = MakeBox("far", {0, 0, 10});

    parent.SetActive(false);
    std::optional<RaycastHit> hit = Cast({0, 0, 0}, Vector3::Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &far) << "the child of an inactive parent is skipped";

    parent.SetActive(true);
    hit = Cast({0, 0, 0}, Vector3::Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &nearChild) << "reactivation brings it back";

    far.object().Destroy();
    rt.RunFrames(1);
    EXPECT_EQ(rt.physics().RaycastAll(Ray{{0, 0, 20}, -Vector3::Forward()}).size(), 1u)
        << "a destroyed collider leaves the casts";
}

TEST_F(PhysicsTest, ColliderBuiltOnAnInactiveObjectJoinsWhenItActivates) {
    SceneObject* object = nullptr;
    {
        const BuildScope build(rt.scene());
        object = &rt.scene().CreateObject("box");
        object->SetActive(false);
        object->transform().SetPosition({0, 0, 5});
        object->AddComponent<BoxCollider>();
    }
    EXPECT_FALSE(Cast({0, 0, 0}, Vector3::Forward()));
    object->SetActive(true);
    EXPECT_TRUE(Cast({0, 0, 0}, Vector3::Forward()));
}

TEST_F(PhysicsTest, OfBoxesHitAtOneDistanceTheOneEnabledFirstWinsAsOthersComeAndGo) {
    // Six boxes in one place: whichever leaves or comes back, the earliest enabled of those
    // present is the hit.
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 6; ++i) {
        boxes.push_back(&MakeBox("b" + std::to_string(i), {0, 0, 5}));
    }
    const auto winner = [&] {
        const std::optional<RaycastHit> hit = Cast({0, 0, 0}, Vector3::Forward());
        return hit ? hit->collider->object().Name() : std::string("none");
    };
    EXPECT_EQ(winner(), "b0");
    boxes[0]->object().SetActive(false);
    boxes[2]->object().SetActive(false);
    EXPECT_EQ(winner(), "b1");
    boxes[1]->object().SetActive(false);
    boxes[3]->object().SetActive(false);  // more holes than boxes
    EXPECT_EQ(winner(), "b4");
    boxes[0]->object().SetActive(true);  // enabled again: now the latest
    EXPECT_EQ(winner(), "b4");
    boxes[4]->object().SetActive(false);
    boxes[5]->object().Destroy();
    rt.RunFrames(1);
    EXPECT_EQ(winner(), "b0");
    EXPECT_EQ(rt.physics().RaycastAll(Ray{{0, 0, 0}, Vector3::Forward()}).size(), 1u);
    boxes[0]->object().SetActive(false);
    EXPECT_EQ(winner(), "none");
}

TEST_F(PhysicsTest, BoxesFollowTheirObjectsWithoutReRegistering) {
    BoxCollider& box = MakeBox("box", {0, 0, 5});
    box.transform().SetPosition({3, 0, 5});
    EXPECT_FALSE(Cast({0, 0, 0}, Vector3::Forward()));
    const std::optional<RaycastHit> hit = Cast({3, 0, 0}, Vector3::Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
}

TEST_F(PhysicsTest, RaycastAllListsEveryBoxNearestFirst) {
    BoxCollider& c = MakeBox("c", {0, 0, 30});
    BoxCollider& a = MakeBox("a", {0, 0, 10});
    MakeBox("off", {5, 0, 20});
    BoxCollider& b = MakeBox("b", {0, 0, 20});

    const std::vector<RaycastHit> hits = rt.physics().RaycastAll(Ray{{0, 0, 0}, Vector3::Forward()});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &a);
    EXPECT_EQ(hits[1].collider, &b);
    EXPECT_EQ(hits[2].collider, &c);
    EXPECT_NEAR(hits[2].distance, 29.5f, 1e-4f);
}

TEST_F(PhysicsTest, ZeroScaleBoxAndZeroDirectionNeverHit) {
    BoxCollider& box = MakeBox("flat", {0, 0, 5});
    box.transform().SetLocalScale({1, 0, 1});
    EXPECT_FALSE(Cast({0, 0, 0}, Vector3::Forward()));
    box.transform().SetLocalScale(Vector3::One());
    EXPECT_FALSE(rt.physics().Raycast(Ray{{0, 0, 0}, Vector3::Zero()}));
}

}  // namespace
