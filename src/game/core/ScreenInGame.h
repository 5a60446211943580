// A generic in-game screen, the partner of ScreenHome, PopupWin and PopupLose; it has no
// behaviour of its own.
#pragma once

#include "game/core/ScreenBase.h"

class ScreenInGame : public ScreenBase {};
