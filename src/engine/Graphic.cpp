// Colour, tint and fades shared by images and texts.
#include "engine/Graphic.h"

#include <utility>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Runtime.h"

namespace engine {

TweenHandle Graphic::Fade(float to, float duration, TweenOptions options) {
    return runtime().tweens().Alpha(
        TweenTarget(), color.a, to, duration, [this](float a) { SetAlpha(a); }, std::move(options));
}

Color Graphic::DrawColor(float alpha) const {
    return DrawColor(GraphicFrame{{}, 1.0f, alpha, CanvasGroup::EffectiveInteractable(object())});
}

Color Graphic::DrawColor(const GraphicFrame& frame) const {
    Color c = color;
    if (const Button* button = tintedBy_.Get()) {
        // The button's groups, not the graphic's: the graphic may sit elsewhere in the tree.
        const bool sameGroups = &button->object() == &object();
        const Color tint =
            button->TintFor(sameGroups ? frame.interactable : CanvasGroup::EffectiveInteractable(button->object()));
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    c.a *= frame.alpha;
    return c;
}

}  // namespace engine
