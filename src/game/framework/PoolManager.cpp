// Spawning through the chosen pool and the rules for giving objects back.
#include "game/framework/PoolManager.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "game/framework/PoolAsset.h"

// Hands out copies of templates from two pools and takes them back. The spawning overloads all
// funnel into Spawn, which checks the template, gets the pool through PoolOf and records it in the
// copy's PoolElement. DeSpawnAll later goes by that record, while DespawnObject asks the ordinary
// pool itself. Both ways back end the element's time out, so delayed despawns requested earlier
// lapse. The manager is marked to survive scene loads.
void PoolManager::Initiate() { object().MarkSurvivesLoad(); }

engine::ObjectPool& PoolManager::PoolOf(engine::Ref<engine::ObjectPool>& from, const char* fallbackName) {
    if (!from) {
        engine::Log::Warning(std::string("PoolManager has no ") + fallbackName + ", one is made");
        engine::SceneObject& holder = object().scene().CreateObject(fallbackName, &transform());
        // Assigning through the reference stores the new pool in the manager's own field, so later
        // spawns find it and neither warn nor create another.
        from = &holder.AddComponent<engine::ObjectPool>();
    }
    return *from;
}

engine::Transform* PoolManager::Spawn(engine::Ref<engine::ObjectPool>& from, const char* fallbackName,
                                      const engine::Prefab* prefab, const engine::Vector3* position,
                                      const engine::Quaternion* rotation, engine::Transform* parent) {
    // Checked before PoolOf, so a missing template never causes a fallback pool to be made.
    if (prefab == nullptr || prefab->IsEmpty()) {
        engine::Log::Error("[error]Cant spawn, Missing prefab");
        return nullptr;
    }
    engine::ObjectPool& chosen = PoolOf(from, fallbackName);
    // Position and rotation come as a pair: rotation is dereferenced whenever position is set.
    engine::Transform& spawned =
        position != nullptr ? chosen.Spawn(*prefab, *position, *rotation, parent) : chosen.Spawn(*prefab, parent);
    if (auto* element = spawned.object().GetComponent<PoolElement>()) {
        // The owner is recorded first, so OnSpawned can already read GetPool.
        element->AssignSelf(&chosen);
        element->OnSpawned();
    }
    return &spawned;
}

engine::Transform* PoolManager::SpawnObject(const engine::Prefab* prefab) {
    return Spawn(poolDestroy, "poolDestroy", prefab, nullptr, nullptr, nullptr);
}

engine::Transform* PoolManager::SpawnObject(const engine::Prefab* prefab, engine::Vector3 position,
                                            engine::Quaternion rotation) {
    return Spawn(poolDestroy, "poolDestroy", prefab, &position, &rotation, nullptr);
}

engine::Transform* PoolManager::SpawnObject(const engine::Prefab* prefab, engine::Vector3 position,
                                            engine::Quaternion rotation, engine::Transform* parent) {
    return Spawn(poolDestroy, "poolDestroy", prefab, &position, &rotation, parent);
}

engine::Transform* PoolManager::SpawnDontDestroy(const engine::Prefab* prefab) {
    return Spawn(poolDontDestroy, "poolDontDestroy", prefab, nullptr, nullptr, nullptr);
}

engine::Transform* PoolManager::SpawnObject(PoolType poolType) {
    // Without a catalogue the template is null, which Spawn logs and answers with null.
    return SpawnObject(poolAsset != nullptr ? poolAsset->GetPoolElement(poolType) : nullptr);
}

engine::Transform* PoolManager::SpawnObject(PoolType poolType, engine::Vector3 position, engine::Quaternion rotation,
                                            engine::Transform* parent) {
    return SpawnObject(poolAsset != nullptr ? poolAsset->GetPoolElement(poolType) : nullptr, position, rotation,
                       parent);
}

void PoolManager::DespawnObject(engine::Transform* clone) {
    if (clone == nullptr) {
        return;
    }
    auto* element = clone->object().GetComponent<PoolElement>();
    if (element != nullptr) {
        // Whatever comes next, a delayed despawn asked for before this one is spent.
        element->EndTimeOut();
    }
    if (engine::ObjectPool* ordinary = poolDestroy.Get(); ordinary != nullptr && ordinary->IsSpawned(*clone)) {
        if (element != nullptr) {
            // Called before the pool takes the object, so the hook still sees it where it was
            // used.
            element->OnDespawned();
        }
        // The pool parks the object under its own transform.
        ordinary->Despawn(*clone);
        return;
    }
    // Objects of the outliving pool end here too: they are hidden in place, without OnDespawned.
    clone->object().SetActive(false);
}

void PoolManager::DeSpawnAll() {
    engine::ObjectPool* ordinary = poolDestroy.Get();
    if (ordinary == nullptr) {
        return;
    }
    // The pool does not name what it has handed out; its elements, hidden ones included, do.
    for (PoolElement* element : object().scene().FindComponents<PoolElement>(true)) {
        // An idle copy still carries the owner from its last spawn, so the owner alone does not
        // show that it is in use.
        if (element->GetPool() == ordinary && !element->object().IsPooledIdle()) {
            element->EndTimeOut();
        }
    }
    ordinary->DespawnAll();
}

engine::Transform* PoolManager::AssignPool(engine::Transform* clone, engine::ObjectPool* owner) {
    if (clone != nullptr) {
        if (auto* element = clone->object().GetComponent<PoolElement>()) {
            // Only the record changes: DespawnObject still decides by what the ordinary pool
            // itself reports as spawned.
            element->AssignSelf(owner);
        }
    }
    return clone;
}
