// The Home scene: the managers, the cameras and every screen and popup, wired and laid out in
// the 1920x1080 reference space. The panels start hidden; the UI manager shows the menu.
#pragma once

namespace engine {
class Scene;
}
struct GameContent;

inline constexpr const char* kHomeScene = "Home";

void BuildHomeScene(engine::Scene& scene, GameContent& content);
