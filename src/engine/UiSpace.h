// The UI's reference space: 1920x1080 reference pixels (origin bottom-left, y up) scaled
// uniformly to fit the screen and centred, with bars on the sides or top and bottom when the
// screen's shape differs. Layout is written once in reference pixels and looks the same on
// every screen.
#pragma once

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

class UiSpace {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    // `screenSize` in pixels. A screen with no area (a minimised window) maps one to one.
    explicit UiSpace(Vector2 screenSize);

    // The whole reference space, in reference pixels.
    [[nodiscard]] static Rect ReferenceRect() { return {0.0f, 0.0f, kReferenceWidth, kReferenceHeight}; }

    // Screen pixels per reference pixel.
    [[nodiscard]] float Scale() const { return scale_; }
    // Where the reference origin lands on the screen, in pixels.
    [[nodiscard]] Vector2 Offset() const { return offset_; }
    [[nodiscard]] Vector2 ScreenSize() const { return screenSize_; }

    [[nodiscard]] Vector2 ReferenceToScreen(Vector2 reference) const { return offset_ + reference * scale_; }
    [[nodiscard]] Vector2 ScreenToReference(Vector2 screen) const { return (screen - offset_) / scale_; }
    [[nodiscard]] Rect ReferenceToScreen(const Rect& reference) const;
    [[nodiscard]] Rect ScreenToReference(const Rect& screen) const;
    // The same mapping as an affine transform, for drawing.
    [[nodiscard]] Affine2D ReferenceToScreenTransform() const {
        return {scale_, 0.0f, 0.0f, scale_, offset_.x, offset_.y};
    }

private:
    Vector2 screenSize_;
    float scale_ = 1.0f;
    Vector2 offset_;
};

}  // namespace engine
