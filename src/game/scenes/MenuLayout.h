// The layout of the menu screen, laid out by the Home scene's builder.
#pragma once

#include "engine/Scene.h"
#include "game/core/ScreenMenu.h"

// Makes the "ScreenMenu" panel with its widgets and returns its wired ScreenMenu; the caller
// adds it to the UIManager's screens.
ScreenMenu& BuildScreenMenu(engine::Scene& scene);
