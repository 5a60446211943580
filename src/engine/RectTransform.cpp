// Anchor and pivot layout of UI rectangles.
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSpace.h"

namespace engine {

namespace {

// Computes UI rectangles on demand and caches none, so a frame reflects the layouts and transforms
// as they stand at the call. FrameOf climbs to the root through ParentFrameOf, which calls back
// into it, and ChildFrame then applies one object's layout per level on the way down. Size and
// SetSize work in local units, while ReferenceRect turns the corners into reference pixels.
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The parent frame of `object`: its parent's frame, or the reference space for a root.
RectFrame ParentFrameOf(const SceneObject& object) {
    const Transform* parent = object.transform().Parent();
    return parent != nullptr ? RectTransform::FrameOf(parent->object()) : RectFrame::Root();
}

}  // namespace

Rect RectFrame::ReferenceRect() const {
    // With origin.x 100, scale.x -2 and a local span from -10 to 30, the corners land on 120 and
    // 40, so min and abs give x 40 and width 80.
    const Vector2 a = ToReference({local.x, local.y});
    const Vector2 b = ToReference({local.x + local.width, local.y + local.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

RectFrame RectFrame::Root() { return {{}, {1.0f, 1.0f}, UiSpace::ReferenceRect()}; }

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    layout_.anchorMin = anchorMin;
    layout_.anchorMax = anchorMax;
}

Vector2 RectTransform::Size() const {
    const RectFrame frame = Frame();
    return {frame.local.width, frame.local.height};
}

void RectTransform::SetSize(Vector2 size) {
    const Rect parent = ParentFrameOf(object()).local;
    // What the anchors alone give: anchors 0 and 1 in a 400 wide parent span 400, so a size of 360
    // stores a delta of -40. The delta is fixed from then on, so with separated anchors a later
    // parent resize changes the size.
    const Vector2 span = Mul(layout_.anchorMax - layout_.anchorMin, Vector2{parent.width, parent.height});
    layout_.sizeDelta = size - span;
}

TweenHandle RectTransform::MoveAnchored(Vector2 to, float duration, TweenOptions options) {
    return runtime().tweens().Value(
        TweenOwner(Life(), this), layout_.anchoredPosition, to, duration,
        [this](Vector2 p) { layout_.anchoredPosition = p; }, std::move(options));
}

RectFrame RectTransform::FrameOf(const SceneObject& object) { return ChildFrame(ParentFrameOf(object), object); }

RectFrame RectTransform::ChildFrame(const RectFrame& parent, const SceneObject& child) {
    return ChildFrame(parent, child.GetComponent<RectTransform>(), child.transform());
}

RectFrame RectTransform::ChildFrame(const RectFrame& parent, const RectTransform* rt, const Transform& transform) {
    if (rt == nullptr) {
        return parent;
    }
    const RectLayout& l = rt->layout_;
    const Vector2 parentMin{parent.local.x, parent.local.y};
    const Vector2 parentSize{parent.local.width, parent.local.height};
    const Vector2 anchorMin = parentMin + Mul(l.anchorMin, parentSize);
    const Vector2 anchorMax = parentMin + Mul(l.anchorMax, parentSize);
    const Vector2 size = (anchorMax - anchorMin) + l.sizeDelta;
    const Vector3 localPosition = transform.LocalPosition();
    const Vector2 pivotAt = anchorMin + Mul(anchorMax - anchorMin, l.pivot) + l.anchoredPosition +
                            Vector2{localPosition.x, localPosition.y};
    const Vector3 localScale = transform.LocalScale();

    RectFrame frame;
    // The position takes the parent's scale only; the own scale goes into frame.scale, which is
    // why it acts about the pivot.
    frame.origin = parent.ToReference(pivotAt);
    frame.scale = Mul(parent.scale, Vector2{localScale.x, localScale.y});
    // Puts the pivot at local zero: a width of 200 with pivot 0.25 runs from -50 to 150.
    frame.local = {-l.pivot.x * size.x, -l.pivot.y * size.y, size.x, size.y};
    return frame;
}

}  // namespace engine
