// The player of the linear level framework; its steps are empty until levels get content.
#pragma once

#include "engine/Component.h"

class Player : public engine::Component {
public:
    void OnInit();
    void OnLoadLevel();
    void StartLevel();
};
