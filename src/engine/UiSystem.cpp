// UI event dispatch and drawing.
#include "engine/UiSystem.h"

namespace engine {

UiSystem::UiSystem(Runtime& runtime) : runtime_(&runtime) {}
UiSystem::~UiSystem() = default;

}  // namespace engine
