// The nearest-hit and all-hits casts over the registered colliders.
#include "engine/Physics.h"

#include <algorithm>

#include "engine/BoxCollider.h"

namespace engine {

// Keeps a list of collider pointers in which each collider stores its own index, so one can be
// removed without a search; the casts skip the nulls left behind, and compaction rewrites the
// stored indices.
void Physics::Register(BoxCollider& collider) {
    collider.physicsSlot_ = colliders_.size();
    colliders_.push_back(&collider);
}

void Physics::Unregister(BoxCollider& collider) {
    colliders_[collider.physicsSlot_] = nullptr;
    ++holes_;
    // With four entries, the second removal leaves the list alone (4 > 4 fails) and the third
    // compacts it (6 > 4).
    if (holes_ * 2 > colliders_.size()) {
        CloseHoles();
    }
}

void Physics::CloseHoles() {
    // Erasing keeps the survivors in order, which the casts rely on to settle ties.
    std::erase(colliders_, nullptr);
    holes_ = 0;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        colliders_[i]->physicsSlot_ = i;
    }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray) const {
    std::optional<RaycastHit> nearest;
    for (const BoxCollider* collider : colliders_) {
        if (collider == nullptr) {
            continue;
        }
        const std::optional<RaycastHit> hit = collider->Raycast(ray);
        // Strictly less, so an equal distance keeps the earlier collider.
        if (hit && (!nearest || hit->distance < nearest->distance)) {
            nearest = hit;
        }
    }
    return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray) const {
    std::vector<RaycastHit> hits;
    for (const BoxCollider* collider : colliders_) {
        if (collider == nullptr) {
            continue;
        }
        if (std::optional<RaycastHit> hit = collider->Raycast(ray)) {
            hits.push_back(*hit);
        }
    }
    // A stable sort leaves equal distances in list order, matching Raycast's choice.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
