// The press-and-hold button of the fire control: onClick when the press begins, then onHold
// every frame until it ends.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/PointerHandler.h"

class ButtonCustom : public engine::Component, public engine::PointerDownReceiver, public engine::PointerUpReceiver {
public:
    std::vector<std::function<void()>> onHold;   // every frame while held
    std::vector<std::function<void()>> onClick;  // when the press begins
    bool isHolding = false;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnUpdate() override;
    // A hold that the game loses (the object hidden, the app in the background) ends there.
    void OnDisable() override { isHolding = false; }
};
