// Input state of one frame: the primary pointer (left mouse button or first touch), the back
// key and named keys. The backend or a script queues what happened; each frame takes at most
// one press or release of the pointer from the queue, so a click shorter than a frame still
// shows as down in one frame and up in the next.
#pragma once

#include <deque>
#include <string>
#include <unordered_set>

#include "engine/Math.h"

namespace engine {

class Input {
public:
    // Queued by the backend or scripts; positions are screen pixels, origin bottom-left.
    void QueuePointerDown(Vector2 position);
    void QueuePointerUp(Vector2 position);
    void QueuePointerMove(Vector2 position);
    void QueueKeyDown(const std::string& key);  // "back", "space", ...
    void QueueKeyUp(const std::string& key);

    // Called by the runtime at the start of each frame.
    void BeginFrame();
    // Drops everything queued and held.
    void Reset();
    // Lets go of whatever is held, keeping what is queued: the game leaving for the background
    // must not come back to a press still held, but a tap already on its way to a card that
    // just went up must still reach it.
    void ReleaseHeld();

    [[nodiscard]] bool PointerDown() const { return pointerDown_; }  // went down this frame
    [[nodiscard]] bool PointerHeld() const { return pointerHeld_; }
    [[nodiscard]] bool PointerUp() const { return pointerUp_; }  // went up this frame
    [[nodiscard]] Vector2 PointerPosition() const { return pointerPosition_; }

    [[nodiscard]] bool KeyDown(const std::string& key) const { return keysDown_.count(key) != 0; }
    [[nodiscard]] bool KeyHeld(const std::string& key) const { return keysHeld_.count(key) != 0; }
    [[nodiscard]] bool BackPressed() const { return KeyDown("back"); }

private:
    enum class EventKind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        Vector2 position;
        std::string key;
    };

    std::deque<Event> queue_;
    std::deque<Event> deferred_;  // kept to reuse its storage
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    Vector2 pointerPosition_;
    std::unordered_set<std::string> keysDown_;
    std::unordered_set<std::string> keysHeld_;
};

}  // namespace engine
