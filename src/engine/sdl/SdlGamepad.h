// The connected game controllers: opened as SDL reports them, closed when they go, and the
// first one rumbles for the game's vibration. Empty until the controller subsystem starts,
// which the backend defers until the first frame is shown.
#pragma once

#include <cstdint>
#include <vector>

struct _SDL_GameController;

namespace engine::sdl {

class SdlGamepad {
public:
    SdlGamepad() = default;
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // SDL's device index from a "device added" event; false when it cannot be opened.
    bool Open(int deviceIndex);
    // SDL's instance id from a "device removed" event.
    void Close(std::int32_t instanceId);
    void CloseAll();

    // Rumbles the first connected controller; false when there is none or it cannot rumble.
    bool Rumble(float strength01, int milliseconds);

    [[nodiscard]] bool HasGamepad() const { return !pads_.empty(); }
    [[nodiscard]] std::size_t Count() const { return pads_.size(); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t instanceId = -1;
    };
    std::vector<Pad> pads_;  // in the order they were connected
};

}  // namespace engine::sdl
