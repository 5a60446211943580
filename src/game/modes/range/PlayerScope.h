// The scope overlay of a scoped range gun: a round eyepiece with a crosshair centred on the aim.
// While it is shown the zoom camera draws the range inside it, looking where the shot goes.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class PlayerScope : public engine::Component {
public:
    engine::Ref<engine::Transform> tfScope;  // the overlay (a UI rectangle); none for a gun without one

    // Shows or hides the overlay, and the zoom view with it.
    void ActiveScope(bool isActive);
    void ActiveScope() { ActiveScope(true); }

    // The overlay stays on the aim and the zoom view inside the overlay's rectangle.
    void OnUpdate() override;
    // Without its gun there is nothing to look through.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Follow();
};
