// The base of every visible widget (Image, Text): a colour, whether it takes touches, and how
// it draws itself into its rectangle. The UI calls Draw during its draw passes, walking each
// shown panel's tree in order.
#pragma once

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace engine {

class Button;

// What a graphic draws into, worked out by the UI for this frame.
struct GraphicFrame {
    Rect screenRect;           // the widget's rectangle in screen pixels
    float pixelScale = 1.0f;   // screen pixels per local unit (font sizes, corner radii)
    float alpha = 1.0f;        // the product of every canvas group above it
    bool interactable = true;  // every canvas group above it lets widgets react
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether the hit test sees it. Images take touches by default, texts do not.
    bool raycastTarget = true;

    [[nodiscard]] float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = Clamp01(alpha); }
    // Fades the colour's alpha; `tweens.Kill(&graphic)` stops it.
    TweenHandle Fade(float to, float duration, TweenOptions options = {});
    [[nodiscard]] TweenOwner TweenTarget() const { return {Life(), this}; }

    // Its colour, tinted by the button it shows (pressed, disabled), times `alpha`.
    [[nodiscard]] Color DrawColor(float alpha) const;
    // The same with the groups' alpha and interactable flag a walk down the tree carried along.
    [[nodiscard]] Color DrawColor(const GraphicFrame& frame) const;

    virtual void Draw(DrawList& list, const GraphicFrame& frame) const = 0;

private:
    friend class Button;
    Ref<Button> tintedBy_;
};

}  // namespace engine
