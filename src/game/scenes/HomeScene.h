// The two scenes of the game's start.
//
// The loading scene is the first one: it builds the managers that mark themselves to survive
// scene loads (audio, pools, analytics, remote configuration, social, notifications and the ad
// managers) and the loading screen, which loads Home with its activation held back.
//
// The Home scene: the data, the cameras, the input router and every screen and popup, wired
// and laid out in the 1920x1080 reference space. The panels start hidden; the UI manager shows
// the menu.
#pragma once

#include "game/core/LoadingControl.h"

namespace engine {
class Scene;
}
struct GameContent;

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kHomeScene = LoadingControl::kHomeScene;  // the scene it loads

// The managers alone, without the loading screen: what a scene built on its own (a tool, a test)
// needs beside Home.
void BuildSurvivingManagers(engine::Scene& scene, GameContent& content);

void BuildLoadingScene(engine::Scene& scene, GameContent& content);

void BuildHomeScene(engine::Scene& scene, GameContent& content);
