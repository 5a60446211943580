// A view into the world, perspective or orthographic, and the conversions between the world
// and the screen it draws to. Screen points are in pixels with the origin at the bottom-left,
// x right and y up; the camera looks along its transform's forward (+z), and the scale of its
// transform is ignored.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class Camera : public Component {
public:
    // The camera Runtime::MainCamera() returns: the first alive, active one marked main.
    void SetMain(bool isMain) { isMain_ = isMain; }
    // Signs up with the runtime while enabled, so finding cameras never walks the scene.
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] bool IsMain() const { return isMain_; }

    // fieldOfView is vertical, in degrees, strictly between 0 and 180.
    void SetPerspective(float fieldOfView, float nearPlane, float farPlane);
    // orthographicSize is half the visible height in world units.
    void SetOrthographic(float orthographicSize, float nearPlane, float farPlane);
    [[nodiscard]] bool IsOrthographic() const { return orthographic_; }
    [[nodiscard]] float FieldOfView() const { return fieldOfView_; }
    [[nodiscard]] float OrthographicSize() const { return orthographicSize_; }
    [[nodiscard]] float NearPlane() const { return nearPlane_; }
    [[nodiscard]] float FarPlane() const { return farPlane_; }

    // The size in pixels of what the camera draws to: the screen, unless a render target of
    // another size is set here. Empty goes back to the screen.
    void SetPixelSize(std::optional<Vector2> pixels);
    [[nodiscard]] Vector2 PixelSize() const;
    [[nodiscard]] float Aspect() const;

    // Cameras draw in increasing depth, so a higher one draws over a lower one.
    void SetDepth(float depth) { depth_ = depth; }
    [[nodiscard]] float Depth() const { return depth_; }
    // Which sorting layers the camera draws: bit L stands for layer L from 0 to 31, a layer below 0
    // counts as 0 and one above 31 as 31. Every layer by default; a picture in picture that
    // should show the scenery and not the overlay in front of it leaves the overlay's bits out.
    void SetLayerMask(std::uint32_t mask) { layerMask_ = mask; }
    [[nodiscard]] std::uint32_t LayerMask() const { return layerMask_; }
    [[nodiscard]] bool DrawsLayer(int sortingLayer) const;
    // Where on the screen the picture goes, in fractions of the screen (origin bottom-left), for
    // a picture in picture. Empty: the whole screen, or, with a pixel size set, that many pixels
    // at the bottom-left corner, where this camera's own screen points lie.
    void SetViewport(std::optional<Rect> normalized) { viewport_ = normalized; }
    [[nodiscard]] std::optional<Rect> Viewport() const { return viewport_; }
    // That rectangle in screen pixels.
    [[nodiscard]] Rect ScreenViewport() const;

    // World to camera space (+z forward, y up), camera to clip space, and both in one.
    [[nodiscard]] Matrix4x4 ViewMatrix() const;
    [[nodiscard]] Matrix4x4 ProjectionMatrix() const;
    [[nodiscard]] Matrix4x4 ViewProjection() const;

    // x and y in pixels; z is the depth along the camera's forward in world units, negative
    // for a point behind the camera (whose x and y are then mirrored and mean little).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse: x and y in pixels, z the depth along forward in world units.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray through a screen point. It starts on the near plane, so nothing the camera clips
    // away can be hit; perspective rays point away from the camera's position, orthographic ones
    // along its forward.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;

    // Turns the camera so its forward points at `target`, its up as close to `up` as possible.
    // A target at the camera's own position leaves it as it is.
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

private:
    bool isMain_ = false;
    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;      // degrees, vertical
    float orthographicSize_ = 5.0f;  // world units, half the visible height
    float nearPlane_ = 0.3f;         // world units along forward
    float farPlane_ = 1000.0f;
    std::optional<Vector2> pixelSize_;
    float depth_ = 0.0f;
    std::optional<Rect> viewport_;  // fractions of the screen
    std::uint32_t layerMask_ = 0xffffffffu;
};

}  // namespace engine
