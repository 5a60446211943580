// The easing curves.
#include "engine/Ease.h"

#include <cmath>

#include "engine/Math.h"

namespace engine {

namespace {

// Turns a fraction of time into a fraction of change with closed formulas that keep no state.
// EaseValue settles both ends itself and hands Curve only a t strictly between 0 and 1, so the
// formulas need no range checks of their own. Curve picks the formula by enumerator, sharing
// helpers for the power and bounce families. The in-out curves put an accelerating half before a
// decelerating one, and the two meet at 0.5.
constexpr float kBack = 1.70158f;             // the classic ~10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot spread over both halves
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) {
        r *= t;
    }
    return r;
}

float InPower(float t, int n) { return Power(t, n); }
// InPower turned about the centre of the unit square: with n = 2, t = 0.25 gives 1 - 0.75 * 0.75 =
// 0.4375.
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// The factor 2^(n-1) makes the first half equal (2t)^n / 2, so both halves reach 0.5 in the
// middle. With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1 - 0.125 * 0.5 =
// 0.9375.
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

// Four parabolas of equal steepness that join at height 1. kStrength is kSpan squared, so the
// first reaches exactly 1 at t = 1 / kSpan; changing one constant alone breaks the joins. The
// second has its low point of 0.75 at 1.5 / kSpan and is back at 1 half a unit to either side,
// since 0.5 * 0.5 = 0.25.
float OutBounce(float t) {
    constexpr float kStrength = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) {
        return kStrength * t * t;
    }
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kStrength * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kStrength * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kStrength * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - Power(2.0f - 2.0f * t, 2)) + 1.0f) * 0.5f;
        case Ease::InBack:
            // The squared term wins early on, so the curve first dips below 0: t = 0.5 gives about
            // 0.338 - 0.425 = -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            return t < 0.5f ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f
                            : ((u - 2.0f) * (u - 2.0f) * ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            // The phase of 10.75 puts the sine at -1 when t reaches 1, where the leading minus
            // turns the result into 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
        case Ease::InOutElastic: {
            const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
            return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * wave * 0.5f + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that matches no enumerator, which then eases linearly.
    return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The formulas of the exponential and elastic curves only come near their ends; pin them.
    if (!(t > 0.0f)) {
        // The negated comparison also brings NaN here, because NaN > 0 is false.
        return 0.0f;
    }
    // Beyond 1 the circular curves would take the square root of a negative number.
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Curve(ease, t);
}

}  // namespace engine
