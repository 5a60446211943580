// Game controllers through SDL's controller API.
#include "engine/sdl/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

// Keeps one open SDL handle per connected controller, from Open until Close or CloseAll releases
// it. CloseAll empties the list, so running it again here after an explicit call closes nothing
// twice.
SdlGamepad::~SdlGamepad() { CloseAll(); }

bool SdlGamepad::Open(int deviceIndex) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || !SDL_IsGameController(deviceIndex)) {
        return false;
    }
    // The device index can shift as controllers come and go; the instance id stays fixed and is
    // what Close looks up.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const bool known = std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.instanceId == id; });
    if (known) {
        return true;  // SDL can report a controller twice while it starts up
    }
    SDL_GameController* const controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("A gamepad was connected but cannot be opened: ") + SDL_GetError());
        return false;
    }
    pads_.push_back({controller, id});
    const char* const name = SDL_GameControllerName(controller);
    Log::Debug(std::string("Gamepad connected: ") + (name != nullptr ? name : "unnamed"));
    return true;
}

void SdlGamepad::Close(std::int32_t instanceId) {
    const auto it =
        std::find_if(pads_.begin(), pads_.end(), [instanceId](const Pad& p) { return p.instanceId == instanceId; });
    // An id that was never opened, or is already closed, is ignored.
    if (it == pads_.end()) {
        return;
    }
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
}

void SdlGamepad::CloseAll() {
    for (const Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
}

bool SdlGamepad::Rumble(float strength01, int milliseconds) {
    // A negative duration would wrap to a huge unsigned one in the cast below.
    if (pads_.empty() || milliseconds <= 0) {
        return false;
    }
    // Clamped first, as a float outside Uint16's range has no defined conversion; 0.5 gives 32767,
    // sent to both motors.
    const auto strength = static_cast<Uint16>(std::clamp(strength01, 0.0f, 1.0f) * 65535.0f);
    return SDL_GameControllerRumble(pads_.front().controller, strength, strength, static_cast<Uint32>(milliseconds)) ==
           0;
}

}  // namespace engine::sdl
