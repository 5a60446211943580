// Per-frame input state from the queue of device events.
#include "engine/Input.h"

namespace engine {

void Input::QueuePointerDown(Vector2 position) { queue_.push_back({EventKind::PointerDown, position, {}}); }
void Input::QueuePointerUp(Vector2 position) { queue_.push_back({EventKind::PointerUp, position, {}}); }
void Input::QueuePointerMove(Vector2 position) { queue_.push_back({EventKind::PointerMove, position, {}}); }
void Input::QueueKeyDown(const std::string& key) { queue_.push_back({EventKind::KeyDown, {}, key}); }
void Input::QueueKeyUp(const std::string& key) { queue_.push_back({EventKind::KeyUp, {}, key}); }

void Input::BeginFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    keysDown_.clear();
    // Each frame takes at most one press or release of the pointer, and of each key; what
    // follows a transition of a device waits, in order, for the next frame. Moves before the
    // pointer's transition are folded into this frame, moves after it are not, so a press
    // lands where it was made.
    bool pointerDone = false;
    deferred_.clear();
    for (Event& e : queue_) {
        switch (e.kind) {
            case EventKind::PointerMove:
                if (pointerDone) {
                    deferred_.push_back(std::move(e));
                } else {
                    pointerPosition_ = e.position;
                }
                break;
            case EventKind::PointerDown:
            case EventKind::PointerUp:
                if (pointerDone) {
                    deferred_.push_back(std::move(e));
                    break;
                }
                pointerPosition_ = e.position;
                if (e.kind == EventKind::PointerDown && !pointerHeld_) {
                    pointerDown_ = pointerHeld_ = pointerDone = true;
                } else if (e.kind == EventKind::PointerUp && pointerHeld_) {
                    pointerUp_ = pointerDone = true;
                    pointerHeld_ = false;
                }
                break;
            case EventKind::KeyDown:
                if (keysDown_.count(e.key) != 0) {
                    deferred_.push_back(std::move(e));
                } else if (keysHeld_.insert(e.key).second) {
                    keysDown_.insert(e.key);
                }
                break;
            case EventKind::KeyUp:
                if (keysDown_.count(e.key) != 0) {
                    deferred_.push_back(std::move(e));  // pressed this frame: up in the next
                } else {
                    keysHeld_.erase(e.key);
                }
                break;
        }
    }
    queue_.swap(deferred_);
}

void Input::ReleaseHeld() {
    pointerDown_ = pointerUp_ = pointerHeld_ = false;
    keysDown_.clear();
    keysHeld_.clear();
}

void Input::Reset() {
    queue_.clear();
    pointerDown_ = pointerUp_ = pointerHeld_ = false;
    keysDown_.clear();
    keysHeld_.clear();
}

}  // namespace engine
