// Holds the two gameplay roots (the simulator and the shooting range) and the range's zoom
// camera, and hides both modes when the main scene starts.
#pragma once

#include "engine/Camera.h"
#include "engine/Ref.h"
#include "game/core/MonoSingleton.h"

class SimulatorMode;
class ShootingRangeMode;

class GameManager : public MonoSingleton<GameManager> {
public:
    engine::Ref<SimulatorMode> simulator;          // the normal-mode gameplay root
    engine::Ref<ShootingRangeMode> shootingRange;  // the master-mode gameplay root
    engine::Ref<engine::Camera> cameraZoom;        // the camera the range shooter zooms with

    // Hides both modes. Nothing calls it; creation does the same.
    void OnInit();

    // Takes the place of the singleton's registration: the accessor registers this manager on
    // first use.
    void OnCreate() override;
};
