// One cartridge of the M2's belt: after a shot the cartridges from the feed on shimmy sideways one
// after another, 0.05 s apart, unless the last ripple is still running down the belt.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class M2Magazine;

class M2Bullet : public engine::Component {
public:
    static constexpr float kTargetPosXBullet = -0.05f;  // local X at the height of the shimmy

    bool isAnim = false;
    float targetPosXBullet = kTargetPosXBullet;
    engine::Ref<M2Magazine> magazine;

    void Init(M2Magazine* belt);
    // Starts this cartridge's shimmy `index` steps after the shot.
    void DoAnimation(int index);
    [[nodiscard]] bool IsDoneAnim() const { return !isAnim; }
};
