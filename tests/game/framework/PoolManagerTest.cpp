// The pool facade: spawning from templates and catalogue types, what goes back to which pool,
// and the log lines of missing templates.
#include "game/framework/PoolManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "game/framework/ItemBullet.h"
#include "game/framework/PoolAsset.h"

namespace {

// Sets up a scene with one PoolManager, two ObjectPool children and a three-row catalogue, then
// spawns and despawns through the manager and checks where each object ends up. A spawn starts
// from a template pointer or from a PoolType looked up in the asset, and an ItemBullet on the new
// object records the pool it came from. Despawning returns an object only to poolDestroy. gtest
// builds the fixture anew for each test, so spawned copies and log lines do not carry over. The
// log has to be declared before scopedLog, which is built from it.
struct PoolManagerTest : ::testing::Test {
    engine::Runtime rt;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scopedLog{log};
    engine::Prefab shell{"Shell", [](engine::SceneObject& root) { root.AddComponent<ItemBullet>(); }};
    engine::Prefab otherShell{"OtherShell", [](engine::SceneObject& root) { root.AddComponent<ItemBullet>(); }};
    engine::Prefab bare{"Bare", [](engine::SceneObject&) {}};
    PoolAsset asset;
    PoolManager* manager = nullptr;

    PoolManagerTest() {
        // bulletM9 has two rows with different templates, so the name of the spawned object tells
        // which row a lookup used. bulletAk and bulletawm have no row, and the missing-template
        // test relies on that.
        asset.poolDataList = {
            {PoolType::bulletM9, &shell}, {PoolType::bulletM9, &otherShell}, {PoolType::bulletDE, &otherShell}};
        engine::Scene& scene = rt.scene();
        scene.BeginBuild();
        engine::SceneObject& root = scene.CreateObject("PoolManager");
        manager = &root.AddComponent<PoolManager>();
        // The asset and both pools are assigned before EndBuild, so the manager is fully wired
        // when the build closes. A manager left without pools makes its own, as the last test
        // shows.
        manager->poolAsset = &asset;
        manager->poolDestroy = &scene.CreateObject("poolDestroy", &root.transform()).AddComponent<engine::ObjectPool>();
        manager->poolDontDestroy =
            &scene.CreateObject("poolDontDestroy", &root.transform()).AddComponent<engine::ObjectPool>();
        scene.EndBuild();
    }
};

TEST_F(PoolManagerTest, RegistersAndSurvivesSceneLoads) {
    EXPECT_EQ(PoolManager::Instance(), manager);
    EXPECT_TRUE(manager->object().SurvivesLoad());
}

TEST_F(PoolManagerTest, SpawnedElementKnowsItsPool) {
    engine::SceneObject& holder = rt.scene().CreateObject("holder");
    engine::Transform* ordinary =
        manager->SpawnObject(&shell, {1, 2, 3}, engine::Quaternion::Identity(), &holder.transform());
    engine::Transform* outliving = manager->SpawnDontDestroy(&shell);
    ASSERT_NE(ordinary, nullptr);
    ASSERT_NE(outliving, nullptr);
    EXPECT_EQ(ordinary->Parent(), &holder.transform());
    EXPECT_TRUE(engine::ApproxEqual(ordinary->Position(), engine::Vector3{1, 2, 3}));
    // Both objects come from the same template, so the differing pools can only stem from the
    // call: SpawnObject draws on poolDestroy, SpawnDontDestroy on poolDontDestroy.
    EXPECT_EQ(ordinary->object().GetComponent<ItemBullet>()->GetPool(), manager->poolDestroy.Get());
    EXPECT_EQ(outliving->object().GetComponent<ItemBullet>()->GetPool(), manager->poolDontDestroy.Get());

    // A template without a pooled element spawns all the same.
    EXPECT_NE(manager->SpawnObject(&bare), nullptr);
}

TEST_F(PoolManagerTest, CatalogueLookupTakesTheFirstRowOfAType) {
    engine::Transform* spawned = manager->SpawnObject(PoolType::bulletM9);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->object().Name(), "Shell");

    auto* element = manager->SpawnObject<ItemBullet>(PoolType::bulletDE);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->object().Name(), "OtherShell");
    // The second bulletM9 row was passed over silently: a duplicate type is not logged.
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(PoolManagerTest, MissingTemplatesAreLoggedAndSpawnNothing) {
    // The cast gives the null a type, so the call goes to the overload taking a template and not
    // to one taking a PoolType.
    EXPECT_EQ(manager->SpawnObject(static_cast<const engine::Prefab*>(nullptr)), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[error]Cant spawn, Missing prefab"));
    // Contains would still find the first line, so the log is emptied before the next case expects
    // the same text again.
    log->Clear();

    // A type without a row leaves two lines: one naming the type, and the same one a null template
    // gives.
    EXPECT_EQ(manager->SpawnObject(PoolType::bulletAk, {}, engine::Quaternion::Identity(), nullptr), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Missing Prefab of bulletAk!!!"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[error]Cant spawn, Missing prefab"));
    EXPECT_EQ(manager->SpawnObject<ItemBullet>(PoolType::bulletawm), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Missing Prefab of bulletawm!!!"));
}

TEST_F(PoolManagerTest, OnlyTheOrdinaryPoolTakesObjectsBack) {
    engine::SceneObject& holder = rt.scene().CreateObject("holder");
    engine::Transform* ordinary = manager->SpawnObject(&shell, {}, engine::Quaternion::Identity(), &holder.transform());
    engine::Transform* outliving = manager->SpawnDontDestroy(&shell);
    // No pool spawned this object, yet it shares its parent with the ordinary one, so the parent
    // cannot be what decides where a despawned object goes.
    engine::SceneObject& loose = rt.scene().CreateObject("loose", &holder.transform());

    manager->DespawnObject(ordinary);
    EXPECT_FALSE(manager->poolDestroy->IsSpawned(*ordinary));
    EXPECT_EQ(ordinary->Parent(), &manager->poolDestroy->transform());
    EXPECT_FALSE(ordinary->object().ActiveSelf());

    // Anything else is only switched off where it is.
    for (engine::Transform* other : {outliving, &loose.transform()}) {
        engine::Transform* parentBefore = other->Parent();
        manager->DespawnObject(other);
        EXPECT_FALSE(other->object().ActiveSelf());
        EXPECT_EQ(other->Parent(), parentBefore);
    }
    // Despawning switched the object off without returning it: its pool still counts it as
    // spawned.
    EXPECT_TRUE(manager->poolDontDestroy->IsSpawned(*outliving));

    // Null is accepted; there is no result to compare, so getting past the call is the check.
    manager->DespawnObject(nullptr);
}

TEST_F(PoolManagerTest, DespawnAllLeavesTheOutlivingPoolAlone) {
    engine::Transform* first = manager->SpawnObject(&shell);
    engine::Transform* second = manager->SpawnObject(&otherShell);
    engine::Transform* outliving = manager->SpawnDontDestroy(&shell);
    // Both templates spawn into poolDestroy, so one call takes its count from 2 to 0.
    manager->DeSpawnAll();
    EXPECT_EQ(manager->poolDestroy->SpawnedCount(), 0U);
    EXPECT_FALSE(first->object().ActiveSelf());
    EXPECT_FALSE(second->object().ActiveSelf());
    EXPECT_TRUE(outliving->object().ActiveSelf());
    EXPECT_TRUE(manager->poolDontDestroy->IsSpawned(*outliving));

    // The idle copy comes back for the next spawn.
    EXPECT_EQ(manager->SpawnObject(&shell), first);
}

TEST_F(PoolManagerTest, AssignPoolRecordsThePoolOnlyWhereThereIsAnElement) {
    engine::SceneObject& withElement = rt.scene().CreateObject("withElement");
    auto& element = withElement.AddComponent<ItemBullet>();
    engine::SceneObject& without = rt.scene().CreateObject("without");

    // AssignPool hands back the transform it was given, with or without an ItemBullet on it, and
    // null for null. The pool is recorded even though it never spawned this object.
    EXPECT_EQ(manager->AssignPool(&withElement.transform(), manager->poolDontDestroy.Get()), &withElement.transform());
    EXPECT_EQ(element.GetPool(), manager->poolDontDestroy.Get());
    EXPECT_EQ(manager->AssignPool(&without.transform(), manager->poolDestroy.Get()), &without.transform());
    EXPECT_EQ(manager->AssignPool(nullptr, manager->poolDestroy.Get()), nullptr);
}

TEST(PoolManagerUnwiredTest, MakesItsOwnPoolsWhenTheSceneGaveNone) {
    engine::Runtime rt;
    engine::Prefab shell{"Shell", [](engine::SceneObject& root) { root.AddComponent<ItemBullet>(); }};
    // Created outside the fixture, which would have wired the pools. The catalogue is left unset
    // too, since spawning from a template pointer does not look anything up in it.
    auto& manager = rt.scene().CreateObject("PoolManager").AddComponent<PoolManager>();
    engine::Transform* spawned = manager.SpawnObject(&shell);
    ASSERT_NE(spawned, nullptr);
    ASSERT_TRUE(manager.poolDestroy);
    manager.DespawnObject(spawned);
    EXPECT_EQ(spawned->Parent(), &manager.poolDestroy->transform());
}

}  // namespace
