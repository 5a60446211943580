// Projections and the conversions between world, camera and screen space.
#include "engine/Camera.h"

#include <cassert>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

// Maps points between world, camera and screen space for a perspective or orthographic view.
// Matrices are rebuilt from the transform and the projection settings on every call, so nothing
// needs refreshing after a move or a resize. Screen conversions take their size from PixelSize,
// which falls back to the runtime's screen, and picking rays are built on ScreenToWorldPoint. The
// camera is listed with the runtime from OnEnable to OnDisable.
void Camera::OnEnable() { runtime().AddCamera(*this); }

void Camera::OnDisable() { runtime().RemoveCamera(*this); }

void Camera::SetPerspective(float fieldOfView, float nearPlane, float farPlane) {
    assert(fieldOfView > 0.0f && fieldOfView < 180.0f && "a field of view is between 0 and 180 degrees");
    assert(nearPlane > 0.0f && farPlane > nearPlane && "a perspective camera needs 0 < near < far");
    // The orthographic size is left alone, so each mode keeps its own setting across a switch.
    orthographic_ = false;
    fieldOfView_ = fieldOfView;
    nearPlane_ = nearPlane;
    farPlane_ = farPlane;
}

void Camera::SetOrthographic(float orthographicSize, float nearPlane, float farPlane) {
    assert(orthographicSize > 0.0f && "an orthographic size is half a visible height, above 0");
    assert(farPlane > nearPlane && "the far plane lies beyond the near one");
    orthographic_ = true;
    orthographicSize_ = orthographicSize;
    nearPlane_ = nearPlane;
    farPlane_ = farPlane;
}

void Camera::SetPixelSize(std::optional<Vector2> pixels) {
    assert((!pixels || (pixels->x > 0.0f && pixels->y > 0.0f)) && "a render target has a size");
    pixelSize_ = pixels;
}

Vector2 Camera::PixelSize() const { return pixelSize_.value_or(runtime().ScreenSize()); }

float Camera::Aspect() const {
    const Vector2 pixels = PixelSize();
    // A height of zero, as a window without area may report, gives a square aspect instead of a
    // division by zero.
    return pixels.y > 0.0f ? pixels.x / pixels.y : 1.0f;
}

bool Camera::DrawsLayer(int sortingLayer) const {
    // Clamping also keeps the shift below in range, as shifting by a negative count or by 32 would
    // be undefined. Layer -3 tests bit 0 and layer 40 tests bit 31.
    const int bit = sortingLayer < 0 ? 0 : (sortingLayer > 31 ? 31 : sortingLayer);
    return (layerMask_ >> static_cast<unsigned>(bit) & 1u) != 0;
}

Rect Camera::ScreenViewport() const {
    if (viewport_) {
        const Vector2 screen = runtime().ScreenSize();
        return {viewport_->x * screen.x, viewport_->y * screen.y, viewport_->width * screen.x,
                viewport_->height * screen.y};
    }
    const Vector2 pixels = PixelSize();
    return {0.0f, 0.0f, pixels.x, pixels.y};
}

Matrix4x4 Camera::ViewMatrix() const {
    const Quaternion toCamera = transform().Rotation().Inverse();
    // Undoes the camera's placement: rotating (world - position) back equals rotating world back
    // and then subtracting the rotated position. An unrotated camera at z = -10 sees the world
    // origin at z = 10.
    return Matrix4x4::TRS(-(toCamera * transform().Position()), toCamera, Vector3::One());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return orthographic_ ? Matrix4x4::Orthographic(orthographicSize_, Aspect(), nearPlane_, farPlane_)
                         : Matrix4x4::Perspective(fieldOfView_, Aspect(), nearPlane_, farPlane_);
}

// The view matrix stands on the right because it applies first.
Matrix4x4 Camera::ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 inCamera = ViewMatrix().MultiplyPoint(world);
    const Vector3 ndc = ProjectionMatrix().MultiplyPoint(inCamera);
    const Vector2 pixels = PixelSize();
    // Maps -1..1 to 0..pixels: an ndc.x of 0.5 on a 1920 wide target lands at 1440. The depth
    // comes from camera space, since the projected z is not in world units.
    return {(ndc.x + 1.0f) * 0.5f * pixels.x, (ndc.y + 1.0f) * 0.5f * pixels.y, inCamera.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 pixels = PixelSize();
    const float ndcX = screen.x / pixels.x * 2.0f - 1.0f;
    const float ndcY = screen.y / pixels.y * 2.0f - 1.0f;
    // Half the visible height at that depth; a perspective view widens with distance.
    const float halfHeight = orthographic_ ? orthographicSize_ : screen.z * std::tan(fieldOfView_ * kDegToRad * 0.5f);
    // With a 60 degree view at depth 10, halfHeight is 10 * tan(30°), about 5.77, and the aspect
    // widens that for x.
    const Vector3 inCamera{ndcX * halfHeight * Aspect(), ndcY * halfHeight, screen.z};
    return transform().Position() + transform().Rotation() * inCamera;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 onNearPlane = ScreenToWorldPoint({screen.x, screen.y, nearPlane_});
    if (orthographic_) {
        return {onNearPlane, transform().Forward()};
    }
    // Perspective rays fan out from the camera's position, so the line from there through the
    // near-plane point gives the direction.
    return {onNearPlane, (onNearPlane - transform().Position()).Normalized()};
}

void Camera::LookAt(Vector3 target, Vector3 up) {
    const Vector3 forward = target - transform().Position();
    if (forward.Length() <= kEpsilon) {
        return;
    }
    transform().SetRotation(Quaternion::LookRotation(forward, up));
}

}  // namespace engine
