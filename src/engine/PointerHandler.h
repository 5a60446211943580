// What a component implements to hear the pointer through the UI. On a press, the topmost widget
// under the pointer and then its ancestors are searched for the first object with a receiver of
// each kind; every receiver of that kind on that object is told.
//   down:  when the press begins;
//   up:    when it ends, wherever the pointer is then, to the objects that got the down search;
//   click: when it ends over the same click receiver it began on and no drag took it over;
//   drag:  once the pointer has moved a few reference pixels from where it went down: begin,
//          then every frame while held (with the movement since the last frame, zero when the
//          pointer kept still), then end on release. A drag cancels the press's click.
// Each fires at most once per press (drag: once per frame). A press the game loses without a
// release (going to the background) still ends with up and end-drag, never with a click.
#pragma once

#include "engine/Math.h"

namespace engine {

struct PointerEvent {
    Vector2 screenPosition;  // pixels, origin bottom-left
    Vector2 position;        // reference pixels
    Vector2 pressPosition;   // reference pixels, where this press went down
    Vector2 delta;           // reference pixels moved since the last drag event (drags only)
};

class PointerDownReceiver {
public:
    virtual ~PointerDownReceiver() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class PointerUpReceiver {
public:
    virtual ~PointerUpReceiver() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class PointerClickReceiver {
public:
    virtual ~PointerClickReceiver() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class PointerDragReceiver {
public:
    virtual ~PointerDragReceiver() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
