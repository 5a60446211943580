// The layout of the loading scene: a full-screen panel with the revolver cylinder that fills
// with six bullets and the cycling caption under it.
#pragma once

#include "engine/Scene.h"
#include "game/core/LoadingControl.h"

// Lays the loading panel out in `scene` and returns its wired LoadingControl.
LoadingControl& BuildLoadingScreen(engine::Scene& scene);
