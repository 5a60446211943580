// SDL events to engine input, background and quit.
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/Runtime.h"
#include "engine/sdl/SdlGamepad.h"

namespace engine::sdl {

namespace {

// A trigger counts as pressed past half its travel, the left stick as pushed past a quarter.
constexpr int kTriggerThreshold = SDL_JOYSTICK_AXIS_MAX / 2;
constexpr int kStickThreshold = SDL_JOYSTICK_AXIS_MAX / 4;

// Single characters for letters and digits, without building a string per key press.
constexpr std::string_view kAlphanumerics = "abcdefghijklmnopqrstuvwxyz0123456789";

void QueueKey(Runtime& runtime, std::string_view name, bool down) {
    if (name.empty()) {
        return;
    }
    const std::string key(name);  // short names stay within the string's own buffer
    if (down) {
        runtime.input().QueueKeyDown(key);
    } else {
        runtime.input().QueueKeyUp(key);
    }
}

}  // namespace

void SdlInput::SetGeometry(Vector2 windowSize, Vector2 drawableSize) {
    drawableSize_ = drawableSize;
    scale_.x = windowSize.x > 0.0f ? drawableSize.x / windowSize.x : 1.0f;
    scale_.y = windowSize.y > 0.0f ? drawableSize.y / windowSize.y : 1.0f;
}

Vector2 SdlInput::WindowToScreen(float x, float y) const { return {x * scale_.x, drawableSize_.y - y * scale_.y}; }

std::string_view SdlInput::KeyName(std::int32_t sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "back";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        default:
            break;
    }
    // Letter keycodes are their lowercase ASCII characters, whatever the shift state.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return kAlphanumerics.substr(static_cast<std::size_t>(sdlKeycode - SDLK_a), 1);
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return kAlphanumerics.substr(26 + static_cast<std::size_t>(sdlKeycode - SDLK_0), 1);
    }
    return {};
}

std::string_view SdlInput::GamepadButtonName(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return "gamepad_a";
        case SDL_CONTROLLER_BUTTON_B:
            return "gamepad_b";
        case SDL_CONTROLLER_BUTTON_X:
            return "gamepad_x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "gamepad_y";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "gamepad_lb";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "gamepad_rb";
        case SDL_CONTROLLER_BUTTON_START:
            return "gamepad_start";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "gamepad_up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "gamepad_down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "gamepad_left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "gamepad_right";
        default:
            return {};
    }
}

void SdlInput::EnterBackground(Runtime& runtime) {
    // Minimising can arrive as several events (hidden, minimised, focus lost); one reason.
    if (!backgroundPushed_) {
        backgroundPushed_ = true;
        runtime.PushBackground();
    }
}

void SdlInput::LeaveBackground(Runtime& runtime) {
    // Only the reason this object pushed is given back; an ad card's stays.
    if (backgroundPushed_) {
        backgroundPushed_ = false;
        runtime.PopBackground();
    }
}

void SdlInput::ReleaseBackground(Runtime& runtime) { LeaveBackground(runtime); }

bool SdlInput::ToggleFullscreen(std::uint32_t windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return false;
    }
    // The desktop's own mode: no change of resolution, so switching is quick and the window's
    // size comes back as it was.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    return SDL_SetWindowFullscreen(window, full ? 0U : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP)) == 0;
}

SdlInput::TriggerState& SdlInput::TriggersOf(std::int32_t instanceId) {
    const auto it = std::find_if(triggers_.begin(), triggers_.end(),
                                 [instanceId](const TriggerState& t) { return t.instanceId == instanceId; });
    if (it != triggers_.end()) {
        return *it;
    }
    triggers_.push_back({instanceId, false, false, false, false, false, false});
    return triggers_.back();
}

void SdlInput::HandleTrigger(std::int32_t instanceId, int axis, int value, Runtime& runtime) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // Each way of the stick is a key of its own, held while the stick is pushed that way; the
        // stick's y grows downwards.
        TriggerState& state = TriggersOf(instanceId);
        const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
        const auto set = [&](bool& held, bool pushed, const char* name) {
            if (pushed != held) {
                held = pushed;
                QueueKey(runtime, name, pushed);
            }
        };
        set(x ? state.stickLeft : state.stickUp, value < -kStickThreshold,
            x ? "gamepad_stick_left" : "gamepad_stick_up");
        set(x ? state.stickRight : state.stickDown, value > kStickThreshold,
            x ? "gamepad_stick_right" : "gamepad_stick_down");
        return;
    }
    if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        return;
    }
    TriggerState& state = TriggersOf(instanceId);
    const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    bool& held = left ? state.left : state.right;
    const bool pressed = value > kTriggerThreshold;
    if (pressed != held) {
        held = pressed;
        QueueKey(runtime, left ? "gamepad_lt" : "gamepad_rt", pressed);
    }
}

void SdlInput::Handle(const SDL_Event& event, Runtime& runtime) {
    Input& input = runtime.input();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as mouse events; the finger events below already carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            lastPointer_ = WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            if (mouseHeld_) {
                input.QueuePointerDown(lastPointer_);
            } else {
                input.QueuePointerUp(lastPointer_);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) {
                break;
            }
            lastPointer_ = WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.QueuePointerMove(lastPointer_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A mouse reported as a touch is already the mouse pointer.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                break;
            }
            if (event.type == SDL_FINGERDOWN) {
                if (fingerActive_) {
                    break;  // only the first finger drives the pointer
                }
                fingerActive_ = true;
                fingerId_ = event.tfinger.fingerId;
            } else if (!fingerActive_ || event.tfinger.fingerId != fingerId_) {
                break;
            }
            // Finger positions are fractions of the window.
            lastPointer_ = {event.tfinger.x * drawableSize_.x, (1.0f - event.tfinger.y) * drawableSize_.y};
            if (event.type == SDL_FINGERDOWN) {
                input.QueuePointerDown(lastPointer_);
            } else if (event.type == SDL_FINGERMOTION) {
                input.QueuePointerMove(lastPointer_);
            } else {
                fingerActive_ = false;
                input.QueuePointerUp(lastPointer_);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat != 0) {
                break;
            }
            // F11 belongs to the window, not to the game: it works behind an ad card too.
            if (event.key.keysym.sym == SDLK_F11) {
                if (event.type == SDL_KEYDOWN) {
                    ToggleFullscreen(event.key.windowID);
                }
                break;
            }
            QueueKey(runtime, KeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            QueueKey(runtime, GamepadButtonName(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandleTrigger(event.caxis.which, event.caxis.axis, event.caxis.value, runtime);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (gamepads_ != nullptr) {
                gamepads_->Open(event.cdevice.which);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepads_ != nullptr) {
                gamepads_->Close(event.cdevice.which);
            }
            std::erase_if(triggers_, [&event](const TriggerState& t) { return t.instanceId == event.cdevice.which; });
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    EnterBackground(runtime);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:  // a maximised window comes back from minimised so
                    LeaveBackground(runtime);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A button released in another window never reaches this one.
                    if (mouseHeld_) {
                        mouseHeld_ = false;
                        input.QueuePointerUp(lastPointer_);
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    runtime.Quit();
                    break;
                default:
                    break;
            }
            break;
        // Phones send these instead of window events.
        case SDL_APP_WILLENTERBACKGROUND:
            EnterBackground(runtime);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            LeaveBackground(runtime);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            runtime.Quit();
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
