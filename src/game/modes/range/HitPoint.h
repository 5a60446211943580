// One shot of a range level as the gameplay screen keeps it and the result popup draws it: its
// score and where its hole is on the board.
#pragma once

#include "engine/Math.h"

struct HitPoint {
    bool isHit = false;                 // the shot scored more than 0 points
    float point = 0.0f;                 // 0 to 10
    engine::Vector3 localPositionHole;  // in the board container's space; zero for a shot that missed the board
    float percentX = 0.0f;              // |x - centre| over the outer radius; 0 for a miss
    float percentY = 0.0f;              // |y - centre| over the outer radius; 0 for a miss
};
