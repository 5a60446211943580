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

    // The colliders taking part in casts, in the order they were enabled.
    [[nodiscard]] const std::vector<BoxCollider*>& Colliders() const { return colliders_; }

private:
    friend class BoxCollider;

    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);

    std::vector<BoxCollider*> colliders_;
};

}  // namespace engine
