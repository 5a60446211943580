// Registration with the runtime's ray casts, and the ray-box test itself.
#include "engine/BoxCollider.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {

// The same cut-off below which Matrix4x4::Inverse gives up: a box squashed flat by a zero scale
// has no inside to hit.
constexpr float kSingularDeterminant = 1e-20f;

[[nodiscard]] float Determinant3x3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// Narrows [tNear, tFar] to where the ray is between the two planes of one axis; false once the
// interval is empty.
[[nodiscard]] bool ClipToSlab(float origin, float direction, float low, float high, float& tNear, float& tFar) {
    if (direction == 0.0f) {
        return origin >= low && origin <= high;
    }
    float tLow = (low - origin) / direction;
    float tHigh = (high - origin) / direction;
    if (tLow > tHigh) {
        std::swap(tLow, tHigh);
    }
    tNear = std::max(tNear, tLow);
    tFar = std::min(tFar, tHigh);
    return tNear <= tFar;
}

}  // namespace

BoxCollider::~BoxCollider() {
    // A scene torn down without hooks must not leave a dangling collider behind.
    Unregister();
}

void BoxCollider::OnEnable() {
    if (registeredWith_ == nullptr) {
        registeredWith_ = &runtime().physics();
        registeredWith_->Register(*this);
    }
}

void BoxCollider::OnDisable() { Unregister(); }

void BoxCollider::OnDestroy() { Unregister(); }

void BoxCollider::Unregister() {
    if (registeredWith_ != nullptr) {
        registeredWith_->Unregister(*this);
        registeredWith_ = nullptr;
    }
}

Vector3 BoxCollider::WorldCenter() const { return transform().TransformPoint(center); }

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray) const {
    const Vector3 direction = ray.direction.Normalized();
    if (direction.SqrLength() == 0.0f) {
        return std::nullopt;
    }
    const Matrix4x4 localToWorld = transform().LocalToWorldMatrix();
    if (std::abs(Determinant3x3(localToWorld)) < kSingularDeterminant) {
        return std::nullopt;
    }
    // In local space the box is axis-aligned. The map is affine, so a point t world units along
    // the ray is the point at the same t along the mapped ray: distances need no conversion.
    const Matrix4x4 worldToLocal = localToWorld.Inverse();
    const Vector3 origin = worldToLocal.MultiplyPoint(ray.origin);
    const Vector3 step = worldToLocal.MultiplyVector(direction);
    const Vector3 half{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, std::abs(size.z) * 0.5f};
    const Vector3 low = center - half;
    const Vector3 high = center + half;

    // Starting at 0 makes an origin inside the box a hit right there.
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    if (!ClipToSlab(origin.x, step.x, low.x, high.x, tNear, tFar) ||
        !ClipToSlab(origin.y, step.y, low.y, high.y, tNear, tFar) ||
        !ClipToSlab(origin.z, step.z, low.z, high.z, tNear, tFar)) {
        return std::nullopt;
    }
    // The hit names the collider for game code to act on; casting does not change it.
    return RaycastHit{const_cast<BoxCollider*>(this), ray.origin + direction * tNear, tNear};
}

}  // namespace engine
