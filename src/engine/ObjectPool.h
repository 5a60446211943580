// An object pool: spawns copies of templates, takes them back, and hands idle copies out
// again instead of building new ones. Idle copies wait inactive under the pool's own object.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"

namespace engine {

class Transform;

class ObjectPool : public Component {
public:
    // A copy of the template, reused when one is idle, at the template's local placement and
    // scale under `parent` (a scene root when null), wherever a reused copy was left. The copy
    // exists, created and wired, on return.
    Transform& Spawn(const Prefab& prefab, Transform* parent = nullptr);
    // The same, at a world position and rotation, with the template's scale.
    Transform& Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

    [[nodiscard]] bool IsSpawned(const Transform& instance) const;
    // Back to the idle stock: deactivated and parented under the pool. False when this pool
    // did not hand the object out.
    bool Despawn(Transform& instance);
    void DespawnAll();

    [[nodiscard]] std::size_t SpawnedCount() const { return spawned_.size(); }
    [[nodiscard]] std::size_t IdleCount(const Prefab& prefab) const;

private:
    struct Entry {
        const Prefab* prefab;
        Ref<SceneObject> object;
        Prefab::Placement home;  // the root's placement as its template built it
    };

    Transform& Take(const Prefab& prefab, Transform* parent, std::optional<std::pair<Vector3, Quaternion>> placement);

    std::vector<Entry> spawned_;
    std::vector<Entry> idle_;
};

}  // namespace engine
