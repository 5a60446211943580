// A small scene that exercises the whole backend: every widget, the shapes of the vector
// sprites, text, alpha, a scrolling list, a popup, world sprites through a camera, a particle
// effect and sounds. Automated scripts drive it to check drawing, input and audio end to end.
#pragma once

namespace engine {
class Scene;
class SpriteLibrary;
class ClipLibrary;
}  // namespace engine

namespace app {

inline constexpr const char* kShowcaseScene = "Showcase";

struct ShowcaseAssets {
    const engine::SpriteLibrary* sprites = nullptr;
    const engine::ClipLibrary* clips = nullptr;
};

void BuildShowcaseScene(engine::Scene& scene, const ShowcaseAssets& assets);

}  // namespace app
