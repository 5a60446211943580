// Draws the world: every sprite and particle system seen by the scene's cameras, in sorting
// layer order, as the first draw pass of a frame.
#pragma once

namespace engine {

class Runtime;

class WorldRenderer {
public:
    explicit WorldRenderer(Runtime& runtime);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

private:
    Runtime* runtime_;
};

}  // namespace engine
