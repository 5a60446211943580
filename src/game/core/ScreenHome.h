// A generic home screen whose play button leads to the generic in-game screen. The game's own
// flow starts at the menu and does not use it.
#pragma once

#include "game/core/ScreenBase.h"

class ScreenHome : public ScreenBase {
public:
    // The play button's handler, wired where the screen is laid out.
    void OnBtnPlayClick();
};
