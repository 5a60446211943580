// Lays out the normal mode: the simulator's world (its bench and the place the gun lies), the
// simulator screen around the gun, and the shooting-complete popup.
#pragma once

#include "engine/Scene.h"
#include "game/modes/simulator/PopupShootingComplete.h"
#include "game/modes/simulator/ScreenNormalModeSimulator.h"
#include "game/modes/simulator/SimulatorMode.h"

struct GameContent;

SimulatorMode& BuildSimulatorMode(engine::Scene& scene, const GameContent& content);
ScreenNormalModeSimulator& BuildScreenNormalModeSimulator(engine::Scene& scene, const GameContent& content);
PopupShootingComplete& BuildPopupShootingComplete(engine::Scene& scene);
