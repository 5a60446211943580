// The rectangle of a UI object, laid out against its parent's rectangle with anchors, a pivot,
// an anchored position and a size delta, in reference pixels. The object's Transform parent
// chain is the UI hierarchy; a root's parent rectangle is the whole reference space.
//
//     // 96 px high, stretched across the top of its parent, 20 px below the top edge
//     rt.SetLayout({.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
//                   .anchoredPosition = {0, -20}, .sizeDelta = {0, 96}});
//
// The Transform's local scale (x and y) scales the rectangle and everything under it about the
// pivot, for drawing and for touches; its local position is added to the anchored position, so a
// position tween moves a widget from where its layout puts it. Rotation is ignored. An object
// without a RectTransform takes its parent's rectangle as it is.
#pragma once

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class SceneObject;

struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};          // fractions of the own rectangle
    Vector2 anchoredPosition;           // the pivot's offset from the anchors' reference point
    Vector2 sizeDelta{100.0f, 100.0f};  // the size beyond the distance between the anchors

    // Fills the parent exactly.
    [[nodiscard]] static RectLayout Stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}}; }
};

// A UI object's local space placed in the reference space: local point p lands on
// origin + scale * p. Local coordinates have their origin at the object's pivot.
struct RectFrame {
    Vector2 origin;             // reference pixels
    Vector2 scale{1.0f, 1.0f};  // reference pixels per local unit
    Rect local;                 // the object's rectangle in local units

    [[nodiscard]] Vector2 ToReference(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    // The rectangle in reference pixels (a negative scale flips it; the result never has a
    // negative size).
    [[nodiscard]] Rect ReferenceRect() const;
    // The frame of the whole reference space, the parent of every root.
    [[nodiscard]] static RectFrame Root();
};

class RectTransform : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(const RectLayout& layout) : layout_(layout) {}

    [[nodiscard]] const RectLayout& Layout() const { return layout_; }
    void SetLayout(const RectLayout& layout) { layout_ = layout; }

    [[nodiscard]] Vector2 AnchorMin() const { return layout_.anchorMin; }
    [[nodiscard]] Vector2 AnchorMax() const { return layout_.anchorMax; }
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    [[nodiscard]] Vector2 Pivot() const { return layout_.pivot; }
    void SetPivot(Vector2 pivot) { layout_.pivot = pivot; }
    [[nodiscard]] Vector2 AnchoredPosition() const { return layout_.anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { layout_.anchoredPosition = position; }
    [[nodiscard]] Vector2 SizeDelta() const { return layout_.sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta) { layout_.sizeDelta = sizeDelta; }

    // The rectangle's own size in local units (unscaled).
    [[nodiscard]] Vector2 Size() const;
    // Sets the size delta that gives this size inside the parent's current rectangle.
    void SetSize(Vector2 size);

    // Children outside this rectangle are cut away when drawn and take no touches there
    // (what a scroll list's viewport does).
    [[nodiscard]] bool ClipsChildren() const { return clipsChildren_; }
    void SetClipsChildren(bool clips) { clipsChildren_ = clips; }

    // Where this object is, from the whole chain of parents.
    [[nodiscard]] RectFrame Frame() const { return FrameOf(object()); }
    // The rectangle in reference pixels, scales included.
    [[nodiscard]] Rect ReferenceRect() const { return Frame().ReferenceRect(); }

    // Tweens the anchored position; `Kill(&rectTransform)` stops it.
    TweenHandle MoveAnchored(Vector2 to, float duration, TweenOptions options = {});

    // The frame of any object: a RectTransform's, or its parent's for an object without one.
    [[nodiscard]] static RectFrame FrameOf(const SceneObject& object);
    // The frame of `child` inside its parent's frame `parent`; what a walk down the tree uses.
    [[nodiscard]] static RectFrame ChildFrame(const RectFrame& parent, const SceneObject& child);
    // The same for a child whose RectTransform (or null) is already at hand.
    [[nodiscard]] static RectFrame ChildFrame(const RectFrame& parent, const RectTransform* rect,
                                              const Transform& transform);

private:
    RectLayout layout_;
    bool clipsChildren_ = false;
};

}  // namespace engine
