// A box that ray casts can hit: `center` and `size` are in the object's local space, and the
// object's world placement turns, moves and scales it (non-uniform scale included). Only
// colliders on objects active in the hierarchy take part in casts.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class Physics;

class BoxCollider : public Component {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}
    ~BoxCollider() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The box's centre in world space: where a tap on this object aims.
    [[nodiscard]] Vector3 WorldCenter() const;
    // The ray against this box alone, whether or not the collider takes part in casts. A ray
    // that starts inside the box hits at distance 0, at its origin.
    [[nodiscard]] std::optional<RaycastHit> Raycast(const Ray& ray) const;

    Vector3 center;                 // local space
    Vector3 size = Vector3::One();  // local space, full extents

private:
    friend class Physics;

    void Unregister();

    Physics* registeredWith_ = nullptr;
    std::size_t physicsSlot_ = 0;  // place in the caster's list while registered
};

}  // namespace engine
