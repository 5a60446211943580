// Toggle state, checkmark and listeners.
#include "engine/Toggle.h"

#include <utility>

#include "engine/SceneObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // Loops over a copy, since a listener may add or remove listeners while it runs, which would
    // invalidate iterators into listeners_. The value passed is read afresh for each call, so if
    // one listener flips the toggle back, those after it hear the newest state.
    const std::vector<std::function<void(bool)>> listeners = listeners_;
    for (const auto& listener : listeners) {
        if (listener) {
            listener(isOn_);
        }
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

void Toggle::RemoveAllListeners() { listeners_.clear(); }

void Toggle::OnCreate() {
    Button::OnCreate();
    ShowCheckmark();
}

void Toggle::ShowCheckmark() const {
    if (const Graphic* mark = checkmark.Get()) {
        mark->object().SetActive(isOn_);
    }
}

}  // namespace engine
