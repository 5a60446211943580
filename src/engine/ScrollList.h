// A scrolling list: a viewport that clips a content rectangle the player drags, vertically by
// default, with inertia after release on real time, held between its ends (hard stops). How far
// the content reaches is its own rectangle together with its active children's, so rows laid
// out below a content object of any height scroll as expected.
//
// A drag over the list takes the press over once it has moved a few reference pixels, so a
// button inside the list that was pressed to start the drag does not click.
#pragma once

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;

class ScrollList : public Component, public PointerDragReceiver {
public:
    // Clips the content; this object's own rectangle when empty. Wired before the list is
    // created (as scene builders do), it is set to clip then.
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    // The share of its velocity the content keeps after a second of coasting.
    float decelerationRate = 0.135f;

    // x: 0 at the left end, 1 at the right; y: 1 at the top, 0 at the bottom. An axis whose
    // content fits inside the viewport reads 0 (x) or 1 (y).
    [[nodiscard]] Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // Scrolls the least distance that puts `child` (inside the content) wholly inside the
    // viewport, or its top-left at the viewport's when it is larger. Stops any coasting.
    void ScrollIntoView(const RectTransform& child);
    void StopMovement() { velocity_ = {}; }

    [[nodiscard]] Vector2 Velocity() const { return velocity_; }  // reference pixels a second
    [[nodiscard]] bool IsDragging() const { return dragging_; }

    // The viewport's rectangle and how far the content reaches, in reference pixels.
    [[nodiscard]] Rect ViewportRect() const;
    [[nodiscard]] Rect ContentBounds() const;

    // The nearest scroll list whose content holds `object`, if any.
    [[nodiscard]] static ScrollList* Enclosing(const SceneObject& object);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    // The range of shifts (reference pixels) that keeps the content between its ends.
    struct ShiftRange {
        Vector2 min;
        Vector2 max;
    };
    [[nodiscard]] ShiftRange AllowedShift() const;
    // Moves the content by up to `shift` reference pixels on the list's axes; returns how far it went.
    Vector2 MoveContent(Vector2 shift);

    Vector2 velocity_;
    bool dragging_ = false;
};

}  // namespace engine
