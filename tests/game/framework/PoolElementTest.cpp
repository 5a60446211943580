// Giving a pooled element back: at once, after a real-time delay, or by destruction when no
// pool owns it; and AutoDespawn's return after every activation.
#include "game/framework/PoolElement.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "game/framework/AutoDespawn.h"
#include "game/framework/ItemBullet.h"
#include "game/framework/PoolManager.h"

namespace {

// The rate at which the runtime steps its frames; the tests use it to turn delays in seconds into
// frame counts.
constexpr int kFramesPerSecond = 60;

struct PoolElementTest : ::testing::Test {
    engine::Runtime rt;
    // The shell only returns when asked to, while the flashes return by themselves. `flash` keeps
    // the default life, `longFlash` sets its own.
    engine::Prefab shell{"Shell", [](engine::SceneObject& root) { root.AddComponent<ItemBullet>(); }};
    engine::Prefab flash{"Flash", [](engine::SceneObject& root) { root.AddComponent<AutoDespawn>(); }};
    engine::Prefab longFlash{"LongFlash",
                             [](engine::SceneObject& root) { root.AddComponent<AutoDespawn>().timeLife = 0.5f; }};
    PoolManager* manager = nullptr;

    // Both pools are assigned before EndBuild, so they are in place when the manager's creation
    // handler runs.
    PoolElementTest() {
        engine::Scene& scene = rt.scene();
        scene.BeginBuild();
        engine::SceneObject& root = scene.CreateObject("PoolManager");
        manager = &root.AddComponent<PoolManager>();
        manager->poolDestroy = &scene.CreateObject("poolDestroy", &root.transform()).AddComponent<engine::ObjectPool>();
        manager->poolDontDestroy =
            &scene.CreateObject("poolDontDestroy", &root.transform()).AddComponent<engine::ObjectPool>();
        scene.EndBuild();
    }

    // Asks the pool's own books, not the object's active flag, so a shell hidden along with its
    // gun still counts as out.
    [[nodiscard]] bool Spawned(const engine::Transform& t) const { return manager->poolDestroy->IsSpawned(t); }
};

TEST_F(PoolElementTest, WithoutAPoolTheObjectDestroysItself) {
    auto& element = rt.scene().CreateObject("loose").AddComponent<ItemBullet>();
    // A Ref and not a plain pointer, because it turns empty once the object is gone. DespawnSelf
    // only marks the object, and the frame after that removes it.
    const engine::Ref<engine::SceneObject> object = &element.object();
    element.DespawnSelf();
    EXPECT_TRUE(object->IsPendingDestroy());
    rt.RunFrames(1);
    EXPECT_FALSE(object);
}

// Zero and negative delays take the direct way: the shell is back before any frame has run.
TEST_F(PoolElementTest, NoPositiveDelayReturnsAtOnce) {
    for (const float delay : {0.0f, -1.0f}) {
        engine::Transform* t = manager->SpawnObject(&shell);
        t->object().GetComponent<PoolElement>()->DespawnSelf(delay);
        EXPECT_FALSE(Spawned(*t)) << "delay " << delay;
    }
}

TEST_F(PoolElementTest, DelayRunsOnRealTimeEvenWhenTheGameIsStopped) {
    rt.SetTimeScale(0.0f);
    engine::Transform* t = manager->SpawnObject(&shell);
    t->object().GetComponent<PoolElement>()->DespawnSelf(0.5f);
    // The delay of 0.5 s is 30 frames. After 28 the shell must still be out, and after 31 it must
    // be back; the margin on both sides absorbs rounding at the exact frame.
    rt.RunFrames(kFramesPerSecond / 2 - 2);
    EXPECT_TRUE(Spawned(*t));
    rt.RunFrames(3);
    EXPECT_FALSE(Spawned(*t));
}

TEST_F(PoolElementTest, DelayedReturnOfADestroyedObjectIsDropped) {
    auto& element = rt.scene().CreateObject("loose").AddComponent<ItemBullet>();
    // With a pool assigned, the delayed call means a return to that pool and not a destruction of
    // the object.
    element.AssignSelf(manager->poolDestroy.Get());
    element.DespawnSelf(0.1f);
    element.object().Destroy();
    rt.RunFrames(kFramesPerSecond / 2);  // the call comes due after the object is gone
    // There is nothing left to inspect; the test passes by getting here without a crash.
    SUCCEED();
}

// The first return is due at frame 30, but the shell goes back at frame 6 and is out again at
// once. The pending call belongs to the ended spawn and has to lapse, although it points at the
// same object.
TEST_F(PoolElementTest, ADelayedReturnAskedDuringOneSpawnLeavesTheNextSpawnAlone) {
    engine::Transform* t = manager->SpawnObject(&shell);
    t->object().GetComponent<PoolElement>()->DespawnSelf(0.5f);
    rt.RunFrames(6);
    manager->DespawnObject(t);  // returned early, then handed out again by the next shot
    engine::Transform* again = manager->SpawnObject(&shell);
    // The test only means something if the pool hands out the same object; a different one would
    // never be touched by the old call.
    ASSERT_EQ(again, t);
    rt.RunFrames(kFramesPerSecond);
    EXPECT_TRUE(Spawned(*again)) << "the first spawn's delayed return must not take the reused casing";
}

// What happens to a shell under a gun between its delayed return being asked for and coming due.
struct Meanwhile {
    // References into the running test, valid only during the call of `act`.
    struct Stage {
        PoolManager& pools;
        const engine::Prefab& shell;
        engine::Runtime& rt;
        engine::SceneObject& gun;
        engine::Transform& spawned;
    };
    const char* name;
    // Answers the shell that is out of the pool afterwards: the same object, or its reuse.
    std::function<engine::Transform*(const Stage&)> act;
    bool stillOut;  // whether the delayed return must leave it out
};

class PoolElementMeanwhileTest : public PoolElementTest, public testing::WithParamInterface<Meanwhile> {};

// Every case starts alike: a shell under a gun, a return due in 30 frames, and 6 of them gone. The
// case then acts, and the final 60 frames carry the clock well past the due time.
TEST_P(PoolElementMeanwhileTest, ADelayedReturnTakesOnlyTheSpawnItWasAskedFor) {
    const Meanwhile& meanwhile = GetParam();
    engine::SceneObject& gun = rt.scene().CreateObject("gun");
    engine::Transform* t = manager->SpawnObject(&shell, {}, {}, &gun.transform());
    t->object().GetComponent<PoolElement>()->DespawnSelf(0.5f);
    rt.RunFrames(6);

    engine::Transform* out = meanwhile.act({*manager, shell, rt, gun, *t});
    ASSERT_EQ(out, t) << "the pool hands the same object out again";
    // One case leaves the gun hidden; this brings all cases to the same state before the results
    // are read.
    gun.SetActive(true);
    rt.RunFrames(kFramesPerSecond);

    // Three views have to agree: the pool's books, the object's own active flag and its idle mark.
    // A return that updated only some of them would fail here.
    EXPECT_EQ(Spawned(*out), meanwhile.stillOut);
    EXPECT_EQ(out->object().ActiveSelf(), meanwhile.stillOut);
    EXPECT_EQ(out->object().IsPooledIdle(), !meanwhile.stillOut);
}

// The first two cases never end the spawn, since hiding the parent is no return, so the delayed
// call must still take the shell. The last two end it and start a new one, which the old call must
// leave out.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoolElementMeanwhileTest,
    testing::Values(Meanwhile{"HiddenWithItsParent",
                              [](const Meanwhile::Stage& s) {
                                  s.gun.SetActive(false);  // the gun runs empty and hides, its parts with it
                                  EXPECT_TRUE(s.spawned.object().ActiveSelf()) << "only its parent was switched off";
                                  s.rt.RunFrames(kFramesPerSecond);  // the return comes due while hidden
                                  return &s.spawned;
                              },
                              false},
                    Meanwhile{"HiddenWithItsParentAndShownAgain",
                              [](const Meanwhile::Stage& s) {
                                  s.gun.SetActive(false);
                                  // Nine of the 30 frames are gone by now, so the return comes due
                                  // after the gun is shown again.
                                  s.rt.RunFrames(3);
                                  s.gun.SetActive(true);
                                  return &s.spawned;
                              },
                              false},
                    Meanwhile{"ReturnedWhileHiddenThenReused",
                              [](const Meanwhile::Stage& s) {
                                  s.gun.SetActive(false);
                                  // The shell is returned while its own active flag is still on
                                  // and only the gun is off. The spawn must count as ended all the
                                  // same, or the old call would take the reuse.
                                  s.pools.DespawnObject(&s.spawned);
                                  s.gun.SetActive(true);
                                  return s.pools.SpawnObject(&s.shell, {}, {}, &s.gun.transform());
                              },
                              true},
                    Meanwhile{"AllReturnedWhileHiddenThenReused",
                              [](const Meanwhile::Stage& s) {
                                  s.gun.SetActive(false);
                                  // The same end of the spawn by way of the manager's sweep over
                                  // everything, which must cancel the pending return just as a
                                  // single return does.
                                  s.pools.DeSpawnAll();
                                  s.gun.SetActive(true);
                                  return s.pools.SpawnObject(&s.shell, {}, {}, &s.gun.transform());
                              },
                              true}),
    [](const testing::TestParamInfo<Meanwhile>& param) { return param.param.name; });

TEST_F(PoolElementTest, AutoDespawnReturnsAfterEachActivation) {
    struct Case {
        const engine::Prefab* prefab;
        int lifeFrames;  // timeLife in frames
        float timeScale;
    };
    // The default life of 12 frames is 0.2 s and the long one of 30 is 0.5 s. The case at scale 0
    // shows that the life runs on real time.
    for (const Case& c : {Case{&flash, 12, 1.0f}, Case{&flash, 12, 0.0f}, Case{&longFlash, 30, 1.0f}}) {
        rt.SetTimeScale(c.timeScale);
        // The second round would fail if the return were arranged only once, when the object is
        // first made, and not at each activation.
        for (int activation = 0; activation < 2; ++activation) {
            engine::Transform* t = manager->SpawnObject(c.prefab);
            // For the default life this checks at frame 10, still out, and at frame 13, back in
            // the pool.
            rt.RunFrames(c.lifeFrames - 2);
            EXPECT_TRUE(Spawned(*t)) << c.prefab->Name() << " scale " << c.timeScale << " activation " << activation;
            rt.RunFrames(3);
            EXPECT_FALSE(Spawned(*t)) << c.prefab->Name() << " scale " << c.timeScale << " activation " << activation;
        }
    }
}

}  // namespace
