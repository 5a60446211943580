// Canvas group alpha, fades and the rules inherited down the hierarchy.
#include "engine/CanvasGroup.h"

#include <utility>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

// Holds a UI group's opacity and touch flags and works out what an object inherits from the groups
// above it. The Effective functions walk from the object itself up to its root at every call,
// without caching, so a change to a group shows at the next query. With no group on the way they
// give 1 or true.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

TweenHandle CanvasGroup::Fade(float to, float duration, TweenOptions options) {
    // The setter captures this, so the tween is owned by TweenTarget, which carries the group's
    // Life().
    return runtime().tweens().Alpha(
        TweenTarget(), alpha_, to, duration, [this](float a) { SetAlpha(a); }, std::move(options));
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        if (const auto* group = t->object().GetComponent<CanvasGroup>()) {
            // Two nested groups at 0.5 give 0.25.
            alpha *= group->alpha_;
        }
    }
    return alpha;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        if (const auto* group = t->object().GetComponent<CanvasGroup>(); group != nullptr && !group->blocksRaycasts) {
            return false;
        }
    }
    return true;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        if (const auto* group = t->object().GetComponent<CanvasGroup>(); group != nullptr && !group->interactable) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
