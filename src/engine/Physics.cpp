// The nearest-hit and all-hits casts over the registered colliders.
#include "engine/Physics.h"

#include <algorithm>

#include "engine/BoxCollider.h"

namespace engine {

void Physics::Register(BoxCollider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
        colliders_.push_back(&collider);
    }
}

void Physics::Unregister(BoxCollider& collider) { std::erase(colliders_, &collider); }

std::optional<RaycastHit> Physics::Raycast(const Ray& ray) const {
    std::optional<RaycastHit> nearest;
    for (const BoxCollider* collider : colliders_) {
        const std::optional<RaycastHit> hit = collider->Raycast(ray);
        if (hit && (!nearest || hit->distance < nearest->distance)) {
            nearest = hit;
        }
    }
    return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray) const {
    std::vector<RaycastHit> hits;
    for (const BoxCollider* collider : colliders_) {
        if (std::optional<RaycastHit> hit = collider->Raycast(ray)) {
            hits.push_back(*hit);
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
