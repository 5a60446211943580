// Dragging, coasting and clamping of scroll lists.
#include "engine/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {

// Below this speed (reference pixels a second) coasting stops.
constexpr float kRestSpeed = 1.0f;
// How quickly the tracked velocity follows the finger: a time constant of 0.1 s.
constexpr float kVelocityFollowRate = 10.0f;

float Top(const Rect& r) { return r.y + r.height; }
float Right(const Rect& r) { return r.x + r.width; }

}  // namespace

void ScrollList::OnCreate() {
    if (!viewport) {
        viewport = object().GetComponent<RectTransform>();
    }
    if (RectTransform* v = viewport.Get()) {
        v->SetClipsChildren(true);
    }
}

// Clearing both keeps a re-enabled list still: a leftover velocity would coast on at the next
// OnUpdate, and a leftover dragging_ would make OnUpdate return early until a later drag ended.
void ScrollList::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

Rect ScrollList::ViewportRect() const {
    if (const RectTransform* v = viewport.Get()) {
        return v->ReferenceRect();
    }
    return RectTransform::FrameOf(object()).ReferenceRect();
}

// Without content this answers the viewport's rectangle, which leaves nothing to scroll. Otherwise
// the content's rectangle grows by its direct children; grandchildren are not looked at.
Rect ScrollList::ContentBounds() const {
    const RectTransform* c = content.Get();
    if (c == nullptr) {
        return ViewportRect();
    }
    const RectFrame frame = c->Frame();
    Rect bounds = frame.ReferenceRect();
    for (const Transform* child : c->transform().Children()) {
        if (child->object().ActiveInHierarchy()) {
            bounds = bounds.Union(RectTransform::ChildFrame(frame, child->object()).ReferenceRect());
        }
    }
    return bounds;
}

ScrollList::ShiftRange ScrollList::AllowedShift() const {
    const Rect v = ViewportRect();
    const Rect b = ContentBounds();
    ShiftRange range;
    // Content that fits is held at the top (and the left).
    range.min.y = Top(v) - Top(b);
    // max.y less min.y is the content's height less the viewport's, hence the height test. With a
    // viewport from y 0 to 100 and content from -150 to 100, min.y is 0 and max.y is 150: the
    // content may rise by 150 to show its bottom. Equal limits leave one allowed shift, which
    // holds fitting content at the top.
    range.max.y = b.height > v.height ? v.y - b.y : range.min.y;
    range.max.x = v.x - b.x;
    range.min.x = b.width > v.width ? Right(v) - Right(b) : range.max.x;
    return range;
}

// A zero shift can still move content that lies outside its range, for instance after it has
// shrunk, because zero is clamped like any other shift.
Vector2 ScrollList::MoveContent(Vector2 shift) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return {};
    }
    const ShiftRange range = AllowedShift();
    const Vector2 applied{horizontal ? std::clamp(shift.x, range.min.x, range.max.x) : 0.0f,
                          vertical ? std::clamp(shift.y, range.min.y, range.max.y) : 0.0f};
    if (applied.x == 0.0f && applied.y == 0.0f) {
        return applied;
    }
    // The anchored position is in the parent's units, which a scaled parent stretches.
    const Transform* parent = c->transform().Parent();
    // At a parent scale of 2, an applied shift of 10 reference pixels adds 5 to the anchored
    // position. An axis with zero scale keeps its position, as the division would have no result.
    const Vector2 unit = parent != nullptr ? RectTransform::FrameOf(parent->object()).scale : Vector2{1.0f, 1.0f};
    const Vector2 p = c->AnchoredPosition();
    c->SetAnchoredPosition(
        {unit.x != 0.0f ? p.x + applied.x / unit.x : p.x, unit.y != 0.0f ? p.y + applied.y / unit.y : p.y});
    return applied;
}

Vector2 ScrollList::NormalizedPosition() const {
    const Rect v = ViewportRect();
    const Rect b = ContentBounds();
    const float spareX = b.width - v.width;
    const float spareY = b.height - v.height;
    // With 150 of spare height and the content's top 60 above the viewport's, y is 1 - 60 / 150 =
    // 0.6. SetNormalizedPosition inverts this: 0.6 puts the top 0.4 * 150 = 60 above.
    return {spareX > 0.0f ? Clamp01((v.x - b.x) / spareX) : 0.0f,
            spareY > 0.0f ? Clamp01(1.0f - (Top(b) - Top(v)) / spareY) : 1.0f};
}

void ScrollList::SetNormalizedPosition(Vector2 position) {
    const Rect v = ViewportRect();
    const Rect b = ContentBounds();
    const float spareX = std::max(0.0f, b.width - v.width);
    const float spareY = std::max(0.0f, b.height - v.height);
    // The content's left edge goes left of the viewport's as x grows; its top goes up as y falls.
    const float shiftX = (v.x - Clamp01(position.x) * spareX) - b.x;
    const float shiftY = (Top(v) + (1.0f - Clamp01(position.y)) * spareY) - Top(b);
    MoveContent({shiftX, shiftY});
    velocity_ = {};
}

void ScrollList::ScrollIntoView(const RectTransform& child) {
    const Rect v = ViewportRect();
    const Rect r = child.ReferenceRect();
    Vector2 shift;
    // The size test comes first so that a child taller than the viewport lines up by its top, even
    // when its bottom is the edge that sticks out.
    if (r.height >= v.height || Top(r) > Top(v)) {
        shift.y = Top(v) - Top(r);
    } else if (r.y < v.y) {
        shift.y = v.y - r.y;
    }
    if (r.width >= v.width || r.x < v.x) {
        shift.x = v.x - r.x;
    } else if (Right(r) > Right(v)) {
        shift.x = Right(v) - Right(r);
    }
    MoveContent(shift);
    velocity_ = {};
}

ScrollList* ScrollList::Enclosing(const SceneObject& object) {
    for (const Transform* t = object.transform().Parent(); t != nullptr; t = t->Parent()) {
        for (ScrollList* list : t->object().GetComponents<ScrollList>()) {
            // An object under the list but outside its content does not count as scrolled by it,
            // so the walk goes on outwards to the next list.
            if (const RectTransform* c = list->content.Get();
                c != nullptr && object.transform().IsChildOf(c->transform())) {
                return list;
            }
        }
    }
    return nullptr;
}

void ScrollList::OnBeginDrag(const PointerEvent& /*event*/) {
    dragging_ = true;
    velocity_ = {};
}

void ScrollList::OnDrag(const PointerEvent& event) {
    const Vector2 moved = MoveContent(event.delta);
    const float dt = runtime().time().unscaledDeltaTime;
    if (dt > 0.0f) {
        const float follow = std::min(1.0f, dt * kVelocityFollowRate);
        // The velocity follows the distance really moved, not the finger's, so pushing against an
        // end lets it die away. A frame of 0.016 s blends in 16% of the new speed; from 0.1 s on,
        // the new speed replaces the old.
        velocity_ = Vector2::Lerp(velocity_, moved / dt, follow);
    }
}

void ScrollList::OnEndDrag(const PointerEvent& /*event*/) {
    dragging_ = false;
    if (!inertia) {
        velocity_ = {};
    }
}

void ScrollList::OnUpdate() {
    if (dragging_ || (velocity_.x == 0.0f && velocity_.y == 0.0f)) {
        return;
    }
    const float dt = runtime().time().unscaledDeltaTime;
    const Vector2 wanted = velocity_ * dt;
    const Vector2 moved = MoveContent(wanted);
    // An end stops the content dead on that axis.
    if (std::abs(moved.x - wanted.x) > 1e-3f) {
        velocity_.x = 0.0f;
    }
    if (std::abs(moved.y - wanted.y) > 1e-3f) {
        velocity_.y = 0.0f;
    }
    // Raising to the power dt makes the slowdown independent of frame rate: two frames of 1/60 s
    // multiply to the same factor as one of 1/30 s.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // The decay alone only approaches zero; this cut-off lets OnUpdate take its early return
    // again.
    if (velocity_.Length() < kRestSpeed) {
        velocity_ = {};
    }
}

}  // namespace engine
