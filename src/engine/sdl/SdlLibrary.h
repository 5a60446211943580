// Process-wide start and stop of the SDL subsystems the backend uses, counted so that the
// window, the offscreen renderer and the audio device can each ask for what they need.
#pragma once

#include <cstdint>
#include <string>

namespace engine::sdl {

// SDL_INIT_* flags; returns false (with SDL's reason in `error`) when they cannot start.
[[nodiscard]] bool AcquireSubsystems(std::uint32_t flags, std::string& error);
void ReleaseSubsystems(std::uint32_t flags);

}  // namespace engine::sdl
