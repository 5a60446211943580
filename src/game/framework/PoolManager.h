// The pool facade: every spawned scene object is made and given back through it. The ordinary
// pool serves the scene's objects; the outliving pool serves objects that must survive loads.
#pragma once

#include "engine/Math.h"
#include "engine/ObjectPool.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/MonoSingleton.h"
#include "game/framework/PoolElement.h"
#include "game/framework/PoolType.h"

class PoolAsset;

namespace engine {
class Prefab;
}

class PoolManager : public MonoSingleton<PoolManager> {
public:
    // A copy of the template from the ordinary pool; null (with an error line) when the template
    // is missing. A spawned PoolElement learns its pool.
    engine::Transform* SpawnObject(const engine::Prefab* prefab);
    engine::Transform* SpawnObject(const engine::Prefab* prefab, engine::Vector3 position, engine::Quaternion rotation);
    engine::Transform* SpawnObject(const engine::Prefab* prefab, engine::Vector3 position, engine::Quaternion rotation,
                                   engine::Transform* parent);
    // The same from the outliving pool.
    engine::Transform* SpawnDontDestroy(const engine::Prefab* prefab);

    // The template looked up in `poolAsset` by type.
    engine::Transform* SpawnObject(PoolType poolType);
    engine::Transform* SpawnObject(PoolType poolType, engine::Vector3 position, engine::Quaternion rotation,
                                   engine::Transform* parent);
    // The same, answering with the spawned object's pooled element (`SpawnObject<ItemBullet>`).
    template <typename T = PoolElement>
    T* SpawnObject(PoolType poolType) {
        return ElementOf<T>(SpawnObject(poolType));
    }
    template <typename T = PoolElement>
    T* SpawnObject(PoolType poolType, engine::Vector3 position, engine::Quaternion rotation,
                   engine::Transform* parent) {
        return ElementOf<T>(SpawnObject(poolType, position, rotation, parent));
    }

    // Back to the ordinary pool when it spawned the object; anything else is only deactivated
    // where it is. Null does nothing.
    void DespawnObject(engine::Transform* clone);
    // Every object the ordinary pool has handed out goes back; the outliving pool is untouched.
    void DeSpawnAll();
    // Records `owner` in the clone's PoolElement, if it has one.
    engine::Transform* AssignPool(engine::Transform* clone, engine::ObjectPool* owner);

    const PoolAsset* poolAsset = nullptr;             // the cartridge catalogue; not owned
    engine::Ref<engine::ObjectPool> poolDestroy;      // the ordinary pool
    engine::Ref<engine::ObjectPool> poolDontDestroy;  // objects that outlive the scene

protected:
    void Initiate() override;

private:
    template <typename T>
    static T* ElementOf(engine::Transform* spawned) {
        return spawned != nullptr ? spawned->object().GetComponent<T>() : nullptr;
    }

    engine::Transform* Spawn(engine::Ref<engine::ObjectPool>& from, const char* fallbackName,
                             const engine::Prefab* prefab, const engine::Vector3* position,
                             const engine::Quaternion* rotation, engine::Transform* parent);
    // The pool itself; a manager that was never wired (a temporary instance) makes its own.
    engine::ObjectPool& PoolOf(engine::Ref<engine::ObjectPool>& from, const char* fallbackName);
};
