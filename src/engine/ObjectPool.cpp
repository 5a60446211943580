// Spawning, despawning and reuse of pooled objects.
#include "engine/ObjectPool.h"

#include <algorithm>

#include "engine/Prefab.h"
#include "engine/Scene.h"

namespace engine {

// Hands out copies of templates and recycles returned ones. Both Spawn forms go through Take,
// which revives an idle copy of the same template or instantiates a new one; Despawn moves the
// entry back to the idle list. A live copy is tracked by its entry, which carries the template's
// address and the root's original placement through each round of reuse.
Transform& ObjectPool::Spawn(const Prefab& prefab, Transform* parent) { return Take(prefab, parent, std::nullopt); }

Transform& ObjectPool::Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Take(prefab, parent, std::make_pair(position, rotation));
}

// Templates are told apart by address, so a Prefab has to stay where it is while the pool holds
// copies of it.
Transform& ObjectPool::Take(const Prefab& prefab, Transform* parent,
                            std::optional<std::pair<Vector3, Quaternion>> placement) {
    // Idle copies destroyed with their parent (a scene change) are forgotten here.
    std::erase_if(idle_, [](const Entry& e) { return !e.object; });
    // Clearing dead entries from both lists before the search also means a match found in idle_
    // still has its object.
    std::erase_if(spawned_, [](const Entry& e) { return !e.object; });
    const auto it = std::find_if(idle_.begin(), idle_.end(), [&](const Entry& e) { return e.prefab == &prefab; });
    SceneObject* object = nullptr;
    Prefab::Placement home;
    if (it != idle_.end()) {
        object = it->object.Get();
        // Object and placement are read out before the erase, which invalidates the iterator.
        home = it->home;
        idle_.erase(it);
        object->SetPooledIdle(false);
        Transform& t = object->transform();
        t.SetParent(parent, false);
        // Back as the template made it, not as it was left: a reused casing must not reappear
        // where, how turned and how large its last flight ended.
        t.SetLocalPosition(home.localPosition);
        t.SetLocalRotation(home.localRotation);
        t.SetLocalScale(home.localScale);
        if (placement) {
            // World placement comes after parenting and the local reset, either of which would
            // otherwise overwrite or shift it. The template's local scale stays.
            t.SetPosition(placement->first);
            t.SetRotation(placement->second);
        }
        // Activated last, so whatever reacts to it finds the object already in place.
        object->SetActive(true);
    } else {
        Scene& scene = Component::object().scene();
        object = placement ? &prefab.Instantiate(scene, placement->first, placement->second, parent, &home)
                           : &prefab.Instantiate(scene, parent, &home);
    }
    spawned_.push_back({&prefab, Ref<SceneObject>(object), home});
    return object->transform();
}

bool ObjectPool::IsSpawned(const Transform& instance) const {
    return std::any_of(spawned_.begin(), spawned_.end(),
                       [&](const Entry& e) { return e.object.Get() == &instance.object(); });
}

bool ObjectPool::Despawn(Transform& instance) {
    const auto it = std::find_if(spawned_.begin(), spawned_.end(),
                                 [&](const Entry& e) { return e.object.Get() == &instance.object(); });
    // A second Despawn of the same object ends here, so a copy cannot enter the idle list twice
    // and be handed out to two callers.
    if (it == spawned_.end()) {
        return false;
    }
    Entry entry = *it;
    spawned_.erase(it);
    SceneObject& object = instance.object();
    // Switched off before it is moved, so it does not pass under the pool while active.
    object.SetActive(false);
    object.transform().SetParent(&transform(), false);
    object.SetPooledIdle(true);
    idle_.push_back(std::move(entry));
    return true;
}

void ObjectPool::DespawnAll() {
    // Despawning edits the list: take it first.
    std::vector<Entry> all;
    // Each entry goes back into the emptied list just long enough for Despawn to find it. Entries
    // whose object is gone are dropped, and copies spawned during the sweep are not part of it.
    all.swap(spawned_);
    for (Entry& e : all) {
        if (SceneObject* object = e.object.Get()) {
            spawned_.push_back(e);
            Despawn(object->transform());
        }
    }
}

std::size_t ObjectPool::IdleCount(const Prefab& prefab) const {
    // Dead entries linger until the next Take, so they are left out of the count here.
    return static_cast<std::size_t>(
        std::count_if(idle_.begin(), idle_.end(), [&](const Entry& e) { return e.prefab == &prefab && e.object; }));
}

}  // namespace engine
