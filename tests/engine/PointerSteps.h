// One frame of pointer input for the UI's tests: press, move or release, then a frame.
#pragma once

#include "engine/Runtime.h"

namespace testsupport {

inline void Press(engine::Runtime& rt, engine::Vector2 p) {
    rt.input().QueuePointerDown(p);
    rt.RunFrames(1);
}

inline void MoveTo(engine::Runtime& rt, engine::Vector2 p) {
    rt.input().QueuePointerMove(p);
    rt.RunFrames(1);
}

inline void Release(engine::Runtime& rt, engine::Vector2 p) {
    rt.input().QueuePointerUp(p);
    rt.RunFrames(1);
}

}  // namespace testsupport
