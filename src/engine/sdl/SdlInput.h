// Turns SDL's events into what the engine understands: the primary pointer (left mouse button
// or the first finger) in screen pixels with the origin at the bottom-left, named keys, gamepad
// buttons as keys, the window going to the background and back, and quitting. F11 switches the
// window between full screen and a window itself and never reaches the game.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

union SDL_Event;

namespace engine {
class Runtime;
}

namespace engine::sdl {

class SdlGamepad;

class SdlInput {
public:
    // `gamepads` (optional) is told about controllers that come and go.
    explicit SdlInput(SdlGamepad* gamepads = nullptr) : gamepads_(gamepads) {}

    // The window's size in SDL's window units and the drawable's in pixels: on a hi-DPI screen
    // they differ and pointer positions are scaled from one to the other.
    void SetGeometry(Vector2 windowSize, Vector2 drawableSize);

    // Applies one event: input queued on the runtime, background pushed or popped, quit asked.
    void Handle(const SDL_Event& event, Runtime& runtime);

    // Gives back a background this object pushed (the window is going away while minimised).
    void ReleaseBackground(Runtime& runtime);
    [[nodiscard]] bool HoldsBackground() const { return backgroundPushed_; }

    // Switches the window with that SDL id between the desktop's full screen and a window; false
    // when there is no such window or SDL refused.
    static bool ToggleFullscreen(std::uint32_t windowId);

    // Window units to screen pixels, origin bottom-left.
    [[nodiscard]] Vector2 WindowToScreen(float x, float y) const;

    // The engine's name of a key or controller button; empty for those the game does not use.
    [[nodiscard]] static std::string_view KeyName(std::int32_t sdlKeycode);
    [[nodiscard]] static std::string_view GamepadButtonName(int sdlButton);

private:
    struct TriggerState {
        std::int32_t instanceId = -1;
        bool left = false;
        bool right = false;
        // The left stick past a quarter of its travel, each way.
        bool stickLeft = false;
        bool stickRight = false;
        bool stickUp = false;
        bool stickDown = false;
    };

    void EnterBackground(Runtime& runtime);
    void LeaveBackground(Runtime& runtime);
    void HandleTrigger(std::int32_t instanceId, int axis, int value, Runtime& runtime);
    [[nodiscard]] TriggerState& TriggersOf(std::int32_t instanceId);

    SdlGamepad* gamepads_ = nullptr;
    Vector2 scale_{1.0f, 1.0f};  // drawable pixels per window unit
    Vector2 drawableSize_{1.0f, 1.0f};
    bool backgroundPushed_ = false;
    bool mouseHeld_ = false;
    bool fingerActive_ = false;
    std::int64_t fingerId_ = 0;  // the finger that drives the pointer while fingerActive_
    Vector2 lastPointer_;
    std::vector<TriggerState> triggers_;
};

}  // namespace engine::sdl
