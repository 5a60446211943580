// The object pool: spawning from templates, despawning, and reuse of idle copies.
#include <gtest/gtest.h>

#include "engine/ObjectPool.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

// Counts each lifecycle callback, which is how the tests tell a copy that was built from one that
// was merely switched on again.
struct Counter : Component {
    int creates = 0;
    int enables = 0;
    int starts = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
    void OnStart() override { ++starts; }
};

struct ObjectPoolTest : ::testing::Test {
    Runtime rt;
    // Members are initialised in declaration order, so rt must stay above this reference, which is
    // made from its scene.
    ObjectPool& pool = rt.scene().CreateObject("pool").AddComponent<ObjectPool>();
    int builds = 0;
    // The builder reaches builds and rt through this, so the prefab must not be used after the
    // fixture is gone. builds rises once per tree made and stays put when an idle copy is handed
    // out.
    Prefab casing{"Casing", [this](SceneObject& root) {
                      ++builds;
                      root.AddComponent<Counter>();
                      rt.scene().CreateObject("shell", &root.transform());
                  }};
};

TEST_F(ObjectPoolTest, SpawnedTreeExistsCreatedAndWiredOnReturn) {
    Transform& t = pool.Spawn(casing);
    EXPECT_EQ(t.object().Name(), "Casing");
    ASSERT_NE(t.Find("shell"), nullptr);
    auto* counter = t.object().GetComponent<Counter>();
    ASSERT_NE(counter, nullptr);
    // No frame has run yet, so OnCreate must have been called inside Spawn.
    EXPECT_EQ(counter->creates, 1);
    EXPECT_EQ(counter->starts, 0) << "first start comes with the next frame";
    rt.RunFrames(1);
    EXPECT_EQ(counter->starts, 1);
    EXPECT_TRUE(pool.IsSpawned(t));
}

TEST_F(ObjectPoolTest, DespawnedCopyIsReusedInsteadOfBuilt) {
    Transform& first = pool.Spawn(casing);
    rt.RunFrames(1);
    ASSERT_TRUE(pool.Despawn(first));
    EXPECT_FALSE(first.object().ActiveSelf());
    EXPECT_EQ(first.Parent(), &pool.transform()) << "idle copies wait under the pool";
    EXPECT_FALSE(pool.IsSpawned(first));
    EXPECT_EQ(rt.scene().Find("Casing"), nullptr) << "idle copies are never found by name";

    SceneObject& holder = rt.scene().CreateObject("holder");
    Transform& again = pool.Spawn(casing, Vector3{1, 2, 3}, Quaternion::Euler(0, 0, 90), &holder.transform());
    // The same address together with a single build shows that the idle copy itself came back.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(again.object().ActiveSelf());
    EXPECT_EQ(again.Parent(), &holder.transform());
    EXPECT_TRUE(ApproxEqual(again.Position(), Vector3{1, 2, 3}));
    EXPECT_TRUE(ApproxEqual(again.Rotation(), Quaternion::Euler(0, 0, 90)));
    auto* counter = again.object().GetComponent<Counter>();
    EXPECT_EQ(counter->creates, 1);
    // One enable belongs to the first spawn and one to the reuse, while creation happened once.
    EXPECT_EQ(counter->enables, 2);
    rt.RunFrames(1);
    EXPECT_EQ(counter->starts, 1) << "a reused copy does not start again";
}

TEST_F(ObjectPoolTest, EverySpawnGivesTheTemplatesPlacementNotWhereTheCopyWasLeft) {
    // A template whose builder places its root: a flash a little ahead, turned and enlarged.
    const Vector3 homePosition{0, 0.5f, 0};
    const Quaternion homeRotation = Quaternion::Euler(0, 0, 30);
    const Vector3 homeScale{2, 2, 2};
    // The lambda captures the locals by reference, which holds because flash is used only within
    // this test.
    const Prefab flash{"Flash", [&](SceneObject& root) {
                           root.transform().SetLocalPosition(homePosition);
                           root.transform().SetLocalRotation(homeRotation);
                           root.transform().SetLocalScale(homeScale);
                       }};
    SceneObject& muzzle = rt.scene().CreateObject("muzzle");
    // An offset parent separates local from world placement. The template's {0, 0.5, 0} ends up at
    // world {10, 0.5, 0}, while a spawn at world {1, 2, 3} needs local {-9, 2, 3}.
    muzzle.transform().SetPosition({10, 0, 0});
    const Vector3 at{1, 2, 3};
    const Quaternion turned = Quaternion::Euler(0, 90, 0);

    struct Case {
        const char* what;
        bool reused;  // the copy was spawned, moved, scaled and despawned before
        bool placed;  // the spawn gives a world position and rotation
    };
    const Case cases[] = {
        {"a fresh copy at the template's placement", false, false},
        {"a fresh copy at a given place", false, true},
        {"a reused copy at the template's placement", true, false},
        {"a reused copy at a given place", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own pool. With a shared one, a copy left idle by an earlier case
        // could be handed to a case that expects a fresh one.
        ObjectPool& own = rt.scene().CreateObject("pool").AddComponent<ObjectPool>();
        if (c.reused) {
            Transform& first = own.Spawn(flash, &muzzle.transform());
            // Position, rotation and scale are all changed from the template, so any of them left
            // over from the previous use would show.
            first.SetPosition({50, 50, 50});
            first.SetRotation(Quaternion::Euler(45, 45, 45));
            first.SetLocalScale({3, 3, 3});
            own.Despawn(first);
        }
        Transform& t =
            c.placed ? own.Spawn(flash, at, turned, &muzzle.transform()) : own.Spawn(flash, &muzzle.transform());
        // A reused copy must have left the idle list, not been passed over for a newly built one.
        EXPECT_EQ(own.IdleCount(flash), 0u);
        EXPECT_EQ(t.Parent(), &muzzle.transform());
        if (c.placed) {
            EXPECT_TRUE(ApproxEqual(t.Position(), at));
            EXPECT_TRUE(ApproxEqual(t.Rotation(), turned));
        } else {
            EXPECT_TRUE(ApproxEqual(t.LocalPosition(), homePosition));
            EXPECT_TRUE(ApproxEqual(t.LocalRotation(), homeRotation));
        }
        // This holds for both kinds of spawn: giving a position and rotation does not replace the
        // template's scale.
        EXPECT_TRUE(ApproxEqual(t.LocalScale(), homeScale));
    }
}

TEST_F(ObjectPoolTest, DespawnAllReturnsEveryCopyAndForeignObjectsAreRefused) {
    Transform& a = pool.Spawn(casing);
    Transform& b = pool.Spawn(casing);
    EXPECT_NE(&a, &b);
    SceneObject& stranger = rt.scene().CreateObject("stranger");
    // The pool did not spawn this object, so Despawn returns false and leaves it active.
    EXPECT_FALSE(pool.Despawn(stranger.transform()));
    EXPECT_TRUE(stranger.ActiveSelf());
    pool.DespawnAll();
    EXPECT_EQ(pool.SpawnedCount(), 0u);
    EXPECT_EQ(pool.IdleCount(casing), 2u);
}

TEST_F(ObjectPoolTest, CopiesDestroyedElsewhereAreForgotten) {
    Transform& a = pool.Spawn(casing);
    a.object().Destroy();
    // The frame lets the destruction finish before the pool is asked again.
    rt.RunFrames(1);
    EXPECT_EQ(pool.SpawnedCount(), 1u);  // still listed until the pool next looks
    Transform& b = pool.Spawn(casing);
    EXPECT_TRUE(pool.IsSpawned(b));
    // Spawning drops the dead entry before the new one is counted: 1 - 1 + 1 = 1. The destroyed
    // copy cannot be reused, hence the second build.
    EXPECT_EQ(pool.SpawnedCount(), 1u);
    EXPECT_EQ(builds, 2);
}

}  // namespace
