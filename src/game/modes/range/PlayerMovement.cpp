// Sway, drag, bounds and recoil.
#include "game/modes/range/PlayerMovement.h"

#include <algorithm>
#include <random>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/UiSystem.h"
#include "game/framework/AudioManager.h"
#include "game/framework/FrameWorkUtility.h"

namespace {

// Moves the aim from three sources: a repeating sway, the pointer's drag and a shot's recoil.
// BeginOutward and BeginReturn schedule each other through delayed calls and only set a direction
// and a flag; OnUpdate makes the steps. Sway and drag go through MoveTo, which clamps the position
// and then calls onMove. Recoil tweens the position itself and calls onMove once it has settled.
float Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(FrameWorkUtility::Random());
}

void PlaySound(AudioType type) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(type);
    }
}

}  // namespace

void PlayerMovement::OnStart() {
    runtime().tweens().DelayedCall(
        kSwayStartDelay, [this] { BeginOutward(); }, Life());
}

// The delays of the loop run on real time and its movements on game time, so a slowed game still
// breathes at the same pace but drifts less.
void PlayerMovement::BeginOutward() {
    defaultPosition = transform().LocalPosition();
    // The preset offsetY is negative and the random range needs its low end first: -0.5 gives -0.5
    // to 0.5.
    const float bound = std::fabs(offsetY);
    targetDir = engine::Vector3(offsetX, Uniform(-bound, bound), 0.0f).Normalized();
    isMovingToTargetPosition = true;
    // The preset 1.5 seconds becomes 1.2 to 1.8, so at full game speed and moveSpeed 0.1 the aim
    // drifts about 0.12 to 0.18 units.
    runtime().tweens().DelayedCall(
        moveDuration * Uniform(0.8f, 1.2f),
        [this] {
            isMovingToTargetPosition = false;
            if (isBreathIn) {
                isBreathIn = false;
                PlaySound(AudioType::breathOut);
            }
            runtime().tweens().DelayedCall(
                delayDuration, [this] { BeginReturn(); }, Life());
        },
        Life());
}

void PlayerMovement::BeginReturn() {
    // The return reverses the outward direction instead of drawing a new one.
    targetDir = -targetDir;
    isMovingToTargetPosition = true;
    // The way back lasts longer than the way out, so the aim wanders past where it began.
    runtime().tweens().DelayedCall(
        moveDuration * Uniform(1.5f, 1.75f),
        [this] {
            isMovingToTargetPosition = false;
            // One of ten equally likely values starts a breath, so about one return in ten; the
            // flag makes the next outward movement end with the breath out.
            if (std::uniform_int_distribution<int>(0, 9)(FrameWorkUtility::Random()) == 0) {
                isBreathIn = true;
                PlaySound(AudioType::breathIn);
            }
            runtime().tweens().DelayedCall(
                delayDuration, [this] { BeginOutward(); }, Life());
        },
        Life());
}

void PlayerMovement::OnUpdate() {
    const float dt = engine::Time().deltaTime;
    if (isMovingToTargetPosition) {
        MoveTo(transform().LocalPosition() + targetDir * (moveSpeed * dt));
    }
    const engine::Input& input = runtime().input();
    const engine::Vector2 pointer = input.PointerPosition();
    if (input.PointerDown()) {
        // Any widget under the finger counts: a press on a control never aims, even once it slides off.
        isOverUI = !runtime().ui().HitTest(pointer).empty();
        // Without this the first held frame would measure its delta from the previous touch.
        defaultPos = pointer;
    } else if (input.PointerHeld() && !isOverUI) {
        Drag(pointer - defaultPos);
        // Moving the origin on each frame keeps the delta to one frame's travel, so a resting
        // finger does not steer.
        defaultPos = pointer;
    }
    if (input.PointerUp()) {
        isOverUI = false;
    }
}

void PlayerMovement::Drag(engine::Vector2 delta) {
    // A pointer that hardly moved gives a zero direction: the aim stays put, though MoveTo still
    // calls onMove.
    const engine::Vector2 direction = delta.Length() > 1e-5f ? delta.Normalized() : engine::Vector2{};
    // At speed 7.5 a frame of 0.02 seconds moves 0.15 units, whether the pointer went 1 pixel or
    // 100.
    const float step = speed * engine::Time().deltaTime;
    MoveTo(transform().LocalPosition() + engine::Vector3(direction.x * step, direction.y * step, 0.0f));
}

engine::Vector3 PlayerMovement::Clamp(engine::Vector3 p) const {
    // Both preset corners have z 0, so this also holds the aim's z at 0.
    p = engine::Vector3::Min(p, maxPos);
    return engine::Vector3::Max(p, minPos);
}

void PlayerMovement::MoveTo(engine::Vector3 position) {
    transform().SetLocalPosition(Clamp(position));
    if (onMove) {
        onMove();
    }
}

void PlayerMovement::OnFire() {
    engine::Transform& self = transform();
    // The local rotation turns the kick, so it runs along the object's own x axis.
    const engine::Vector3 kick = self.LocalPosition() + self.LocalRotation() * engine::Vector3(kRecoilKick, 0, 0);
    runtime().tweens().MoveLocal(
        self, kick, kRecoilSeconds, {.onComplete = [self = engine::Ref<PlayerMovement>(this)] {
            // The object may be gone when the tween ends, so it is looked up again through the
            // Ref.
            PlayerMovement* movement = self.Get();
            if (movement == nullptr) {
                return;
            }
            const engine::Vector3 at = movement->transform().LocalPosition();
            // Counted from the kicked position: an unrotated aim at x 1.0 kicks to 1.05 and
            // settles between 1.015 and 1.04.
            const engine::Vector3 settle{at.x - Uniform(0.01f, 0.035f), at.y + Uniform(-0.05f, 0.05f), 0.0f};
            movement->runtime().tweens().MoveLocal(movement->transform(), settle, kRecoilSeconds,
                                                   {.onComplete = [self] {
                                                       PlayerMovement* settled = self.Get();
                                                       if (settled != nullptr && settled->onMove) {
                                                           settled->onMove();
                                                       }
                                                   }});
        }});
}
