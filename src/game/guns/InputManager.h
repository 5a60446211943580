// Turns the primary pointer into press, drag and release calls on the gun part under it. A press
// casts a ray from the main camera through the pointer; every held frame delivers a drag with the
// real movement and then one with none. While the manager's object is inactive nothing is routed,
// and a part pressed before a deactivation stays current until the next release seen while active.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/core/MonoSingleton.h"
#include "game/guns/GunElementBase.h"

class InputManager : public MonoSingleton<InputManager> {
public:
    // Whether the primary pointer is held down, written every routed frame.
    static inline bool isHold = false;

    void OnUpdate() override;

    // Activates or deactivates the manager's own object.
    void SetActive(bool isActive);

    bool isDown = false;                         // a press is in progress
    engine::Vector2 mousePos;                    // screen pixels at the last press or drag
    engine::Ref<GunElementBase> currentGunPart;  // the part the current press hit, or none

private:
    void Press(engine::Vector2 position);
    void Drag(engine::Vector2 position);
    void Release();
};
