// What the sliding and the rotating fire selectors share: each press steps the mode safe, single,
// automatic and back again (None, Single, Auto, Single, None, ...), tells the controller the new
// mode and moves the selector to its place. At None the gun may not fire.
#pragma once

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/guns/FireType.h"
#include "game/guns/GunElementBase.h"

class FireSelector : public GunElementBase {
public:
    float speed = 0.2f;  // seconds of a step
    FireType fireType = FireType::None;
    bool isFlipped = false;  // travelling back toward safe
    engine::Ref<engine::Transform> tfSelector;

    void OnInit(GunBase* gunBase) override;
    void OnPress() override;
    [[nodiscard]] bool CheckElement() override { return fireType != FireType::None; }
    void OnLock() override { OnPress(); }
    void OnReset() override { fireType = FireType::None; }

protected:
    // Reads the selector's rest placement.
    virtual void ReadRest(const engine::Transform& selector) = 0;
    // Moves the selector to `steps` from safe.
    virtual void MoveSelector(engine::Transform& selector, int steps) = 0;

private:
    // Steps the mode; returns how many steps from safe the selector now stands.
    int Step();
};
