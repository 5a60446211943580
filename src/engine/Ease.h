// Easing curves for tweens: how far along its change a value is at a given fraction of its time.
#pragma once

#include <cstdint>

namespace engine {

// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased fraction for `t` in [0, 1]: exactly 0 at 0 and exactly 1 at 1, so a tween never
// ends a hair off its target. Back and Elastic overshoot in between; `t` outside [0, 1] is clamped.
[[nodiscard]] float EaseValue(Ease ease, float t);

}  // namespace engine
