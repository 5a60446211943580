// Start-up of the mode holder.
#include "game/core/GameManager.h"

#include "game/modes/range/ShootingRangeMode.h"
#include "game/modes/simulator/SimulatorMode.h"

// Hides whichever modes are assigned, skipping empty references; OnCreate runs this when the
// manager is created.
void GameManager::OnInit() {
    if (SimulatorMode* mode = simulator.Get()) {
        mode->OnHide();
    }
    if (ShootingRangeMode* mode = shootingRange.Get()) {
        mode->OnHide();
    }
}

void GameManager::OnCreate() { OnInit(); }
