// The switch that lets a panel take touches. A panel whose raycaster is off still draws but the
// hit test passes over it, so touches reach what is below; the game turns it off while a
// transition runs. A panel without a UiRaycaster takes touches as if it had one switched on.
#pragma once

#include "engine/Component.h"

namespace engine {

class UiRaycaster : public Component {
public:
    bool enabled = true;
};

}  // namespace engine
