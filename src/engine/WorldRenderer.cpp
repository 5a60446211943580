// The world draw pass.
#include "engine/WorldRenderer.h"

namespace engine {

WorldRenderer::WorldRenderer(Runtime& runtime) : runtime_(&runtime) {}
WorldRenderer::~WorldRenderer() = default;

}  // namespace engine
