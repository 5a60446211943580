// Button clicks, listeners and tint.
#include "engine/Button.h"

#include <utility>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSystem.h"

namespace engine {

// Links a button to the graphic it tints and turns pointer clicks into listener calls. The link
// runs both ways, so switching graphics clears the old one's back reference, but only while it
// still names this button, as another may have claimed it since. A pointer click passes the
// interactable check before reaching Click, which code may also call directly. Tints are not
// stored but worked out on request from the flags and the current press.
void Button::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic_.Get(); old != nullptr && old->tintedBy_ == this) {
        old->tintedBy_.Reset();
    }
    targetGraphic_ = graphic;
    if (graphic != nullptr) {
        graphic->tintedBy_ = this;
    }
}

void Button::OnCreate() {
    if (!targetGraphic_) {
        // Without an Image the result is null, which SetTargetGraphic accepts as having no target.
        SetTargetGraphic(object().GetComponent<Image>());
    }
}

void Button::AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void Button::RemoveAllListeners() { listeners_.clear(); }

void Button::Click() {
    OnClicked();
    // A listener may add or remove listeners, or hide this button: run the ones there were.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners) {
        // Calling an empty std::function would throw.
        if (listener) {
            listener();
        }
    }
}

bool Button::IsInteractable() const {
    return interactable && object().ActiveInHierarchy() && CanvasGroup::EffectiveInteractable(object());
}

bool Button::IsPressed() const { return IsInteractable() && runtime().ui().IsPressing(object()); }

Color Button::CurrentTint() const { return TintFor(CanvasGroup::EffectiveInteractable(object())); }

Color Button::TintFor(bool groupsInteractable) const {
    if (!interactable || !groupsInteractable || !object().ActiveInHierarchy()) {
        return disabledColor;
    }
    return runtime().ui().IsPressing(object()) ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEvent& /*event*/) {}

void Button::OnPointerUp(const PointerEvent& /*event*/) {}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    if (IsInteractable()) {
        Click();
    }
}

}  // namespace engine
