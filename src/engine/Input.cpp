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
    // Moves are folded into the frame; a press or release ends the frame's share of the
    // queue so that the next transition shows in the next frame.
    bool keyChanged = false;
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        if (e.kind == EventKind::PointerMove) {
            pointerPosition_ = e.position;
            queue_.pop_front();
            continue;
        }
        if (e.kind == EventKind::PointerDown || e.kind == EventKind::PointerUp) {
            if (pointerDown_ || pointerUp_) {
                break;
            }
            pointerPosition_ = e.position;
            if (e.kind == EventKind::PointerDown && !pointerHeld_) {
                pointerDown_ = true;
                pointerHeld_ = true;
            } else if (e.kind == EventKind::PointerUp && pointerHeld_) {
                pointerUp_ = true;
                pointerHeld_ = false;
            }
            queue_.pop_front();
            continue;
        }
        if (keyChanged && (e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp) && keysDown_.count(e.key) != 0) {
            break;  // the same key again: next frame
        }
        if (e.kind == EventKind::KeyDown) {
            if (keysHeld_.insert(e.key).second) {
                keysDown_.insert(e.key);
                keyChanged = true;
            }
        } else {
            keysHeld_.erase(e.key);
        }
        queue_.pop_front();
    }
}

void Input::Reset() {
    queue_.clear();
    pointerDown_ = pointerUp_ = pointerHeld_ = false;
    keysDown_.clear();
    keysHeld_.clear();
}

}  // namespace engine
