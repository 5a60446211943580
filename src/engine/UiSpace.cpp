// The letterboxed fit of the reference space to the screen.
#include "engine/UiSpace.h"

#include <algorithm>

namespace engine {

UiSpace::UiSpace(Vector2 screenSize) : screenSize_(screenSize) {
    // A side of zero or less leaves the scale at 1 and the offset as declared, so
    // ScreenToReference has no zero scale to divide by.
    if (screenSize.x > 0.0f && screenSize.y > 0.0f) {
        // The smaller ratio keeps both sides on screen: 2400x1080 gives 1.25 and 1.0, so the scale
        // is 1.0 and the offset (240, 0).
        scale_ = std::min(screenSize.x / kReferenceWidth, screenSize.y / kReferenceHeight);
        offset_ = {(screenSize.x - kReferenceWidth * scale_) * 0.5f, (screenSize.y - kReferenceHeight * scale_) * 0.5f};
    }
}

Rect UiSpace::ReferenceToScreen(const Rect& reference) const {
    const Vector2 corner = ReferenceToScreen(Vector2{reference.x, reference.y});
    return {corner.x, corner.y, reference.width * scale_, reference.height * scale_};
}

Rect UiSpace::ScreenToReference(const Rect& screen) const {
    const Vector2 corner = ScreenToReference(Vector2{screen.x, screen.y});
    return {corner.x, corner.y, screen.width / scale_, screen.height / scale_};
}

}  // namespace engine
