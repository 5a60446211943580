// Start-up of the mode holder.
#include "game/core/GameManager.h"

// The two gameplay roots arrive with their modes; until a mode's header exists there is nothing
// to hide, and an unset root is skipped either way.
#if __has_include("game/modes/simulator/SimulatorMode.h")
#include "game/modes/simulator/SimulatorMode.h"
#define ARMORY_HAS_SIMULATOR_MODE 1
#endif
#if __has_include("game/modes/range/ShootingRangeMode.h")
#include "game/modes/range/ShootingRangeMode.h"
#define ARMORY_HAS_SHOOTING_RANGE_MODE 1
#endif

void GameManager::OnInit() {
#ifdef ARMORY_HAS_SIMULATOR_MODE
    if (SimulatorMode* mode = simulator.Get()) {
        mode->OnHide();
    }
#endif
#ifdef ARMORY_HAS_SHOOTING_RANGE_MODE
    if (ShootingRangeMode* mode = shootingRange.Get()) {
        mode->OnHide();
    }
#endif
}

void GameManager::OnCreate() { OnInit(); }
