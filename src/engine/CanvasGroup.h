// Opacity and touch rules for a UI subtree. Groups nest: what a widget gets is the product of
// the alphas of every group from it up to the scene root, and it blocks touches (or is
// interactable) only when every one of those groups says so.
#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    [[nodiscard]] float Alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);

    // Fades the alpha from where it is; `tweens.Kill(&group)` stops the fade.
    TweenHandle Fade(float to, float duration, TweenOptions options = {});
    // What an alpha tween made elsewhere should be owned by, so that `Kill(&group)` finds it.
    [[nodiscard]] TweenOwner TweenTarget() const { return {Life(), this}; }

    bool blocksRaycasts = true;  // false: touches go through to whatever is below
    bool interactable = true;    // false: buttons and toggles under it do not react

    // Through every group from `object` up to its scene root.
    [[nodiscard]] static float EffectiveAlpha(const SceneObject& object);
    [[nodiscard]] static bool EffectiveBlocksRaycasts(const SceneObject& object);
    [[nodiscard]] static bool EffectiveInteractable(const SceneObject& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
