// Press and hold.
#include "game/modes/simulator/ButtonCustom.h"

// A press raises isHolding before the onClick listeners run, and OnUpdate then calls the onHold
// listeners on each update until release or disabling lowers the flag; empty listeners are
// skipped.
void ButtonCustom::OnPointerDown(const engine::PointerEvent& event) {
    (void)event;
    isHolding = true;
    for (const std::function<void()>& listener : onClick) {
        if (listener) {
            listener();
        }
    }
}

void ButtonCustom::OnPointerUp(const engine::PointerEvent& event) {
    (void)event;
    isHolding = false;
}

void ButtonCustom::OnUpdate() {
    if (!isHolding) {
        return;
    }
    for (const std::function<void()>& listener : onHold) {
        if (listener) {
            listener();
        }
    }
}
