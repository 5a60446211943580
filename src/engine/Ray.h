// A half-line cast into the world, and what a cast reports when it meets a box collider.
#pragma once

#include "engine/Math.h"

namespace engine {

class BoxCollider;

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();  // unit length

    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The immediate result of a cast. `collider` is valid for the frame of the cast only: keep a
// Ref<BoxCollider> to hold on to it longer.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vector3 point;          // world space, where the ray enters the box (its origin when it starts inside)
    float distance = 0.0f;  // world units along the ray from its origin
};

}  // namespace engine
