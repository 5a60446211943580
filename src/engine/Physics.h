// Ray casts against every box collider on an object active in the hierarchy.
#pragma once

#include <optional>
#include <vector>

#include "engine/Ray.h"

namespace engine {

class BoxCollider;

class Physics {
public:
    Physics() = default;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The nearest hit, with no distance limit; a ray starting inside a box hits it at distance 0.
    // The direction need not be unit length: distances are in world units either way. Of boxes
    // hit at the same distance, the one enabled first wins.
    [[nodiscard]] std::optional<RaycastHit> Raycast(const Ray& ray) const;
    // Every box the ray meets, nearest first.
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Ray& ray) const;

private:
    friend class BoxCollider;

    // Both cost the same however many colliders there are: leaving leaves a hole, and the holes
    // are closed together once they are half the list.
    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    void CloseHoles();

    std::vector<BoxCollider*> colliders_;  // in the order they were enabled; null where one left
    std::size_t holes_ = 0;
};

}  // namespace engine
