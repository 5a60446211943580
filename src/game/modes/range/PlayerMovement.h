// The range shooter's aim: a breathing sway that drifts out and back by itself, a drag anywhere
// outside the on-screen controls that steers it at a constant speed, bounds that keep it in
// range, and the recoil of each shot. Positions are local positions of the shooter's object.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

class PlayerMovement : public engine::Component {
public:
    bool isMovingToTargetPosition = false;        // a sway movement is under way
    float delayDuration = 1.5f;                   // seconds of pause after each sway movement
    engine::Vector3 targetDir;                    // direction of the current sway movement (unit or zero)
    engine::Vector3 defaultPosition;              // where the last outward sway began
    float moveSpeed = 0.1f;                       // sway speed, units a second
    float moveDuration = 1.5f;                    // base seconds of a sway movement
    float offsetX = 0.2f;                         // horizontal part of the outward sway direction
    float offsetY = -0.5f;                        // bound of its random vertical part (used as +/- its value)
    std::function<void()> onMove;                 // after every movement step (the scope follows)
    engine::Vector2 defaultPos;                   // the pointer at the touch's previous frame, screen pixels
    float speed = 7.5f;                           // drag aiming speed, units a second
    engine::Vector3 minPos{-3.16f, -4.0f, 0.0f};  // lower corner of the aim bounds
    engine::Vector3 maxPos{3.16f, -0.73f, 0.0f};  // upper corner
    bool isOverUI = false;                        // the current touch began on an on-screen control
    bool isBreathIn = false;                      // a breath in was heard and the breath out is due

    static constexpr double kSwayStartDelay = 2.0;  // real seconds after the shooter appears
    static constexpr float kRecoilKick = 0.05f;     // units along local x, out and back
    static constexpr float kRecoilSeconds = 0.05f;  // each half of the kick

    // Starts the sway loop.
    void OnStart() override;
    // Sway steps and touches.
    void OnUpdate() override;
    // The recoil of a shot; `onMove` runs once more when it is over, so the scope catches up.
    void OnFire();
    // One drag step for a pointer that moved by `delta` this frame: only its direction counts.
    void Drag(engine::Vector2 delta);
    // Each coordinate held to at most maxPos and then at least minPos.
    [[nodiscard]] engine::Vector3 Clamp(engine::Vector3 position) const;

private:
    void BeginOutward();
    void BeginReturn();
    void MoveTo(engine::Vector3 position);
};
