// Reference-counted SDL subsystem start-up.
#include "engine/sdl/SdlLibrary.h"

#include <SDL.h>

namespace engine::sdl {

bool AcquireSubsystems(std::uint32_t flags, std::string& error) {
    if (SDL_InitSubSystem(flags) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void ReleaseSubsystems(std::uint32_t flags) {
    // SDL counts each subsystem's starts itself; SDL_Quit once nothing is left.
    SDL_QuitSubSystem(flags);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

}  // namespace engine::sdl
