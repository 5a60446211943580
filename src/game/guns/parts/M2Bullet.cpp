// A belt cartridge's shimmy.
#include "game/guns/parts/M2Bullet.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/guns/parts/M2Magazine.h"

namespace {
// Plays one cartridge's sideways tween out and back after a delay set by its place in the ripple.
// The belt's state is asked first, so a new ripple waits for the old one.
constexpr double kStepSeconds = 0.05;   // real time between two cartridges' starts
constexpr float kHalfSeconds = 0.25f;  // out, and back
}  // namespace

void M2Bullet::Init(M2Magazine* belt) { magazine = belt; }

void M2Bullet::DoAnimation(int index) {
    const M2Magazine* belt = magazine.Get();
    if (belt == nullptr || !belt->IsAnimationDone()) {
        return;
    }
    // Set before the delay, so a waiting cartridge already counts as moving. Index 3 starts after
    // 0.15 s.
    isAnim = true;
    runtime().tweens().DelayedCall(
        kStepSeconds * index,
        [this] {
            runtime().tweens().MoveLocalX(transform(), targetPosXBullet, kHalfSeconds, {.onComplete = [this] {
                                              runtime().tweens().MoveLocalX(transform(), 0.0f, kHalfSeconds,
                                                                            {.onComplete = [this] { isAnim = false; }});
                                          }});
        },
        Life());
}
