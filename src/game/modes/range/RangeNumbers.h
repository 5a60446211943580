// How the range shows its numbers, in one place so that a pass is decided on the very value the
// player reads: points with two decimals ("17.35"), the countdown in whole seconds.
#pragma once

#include <string>

class RangeNumbers {
public:
    // The value rounded half away from zero to two decimals, as it is shown.
    [[nodiscard]] static float RoundedPoints(float points);
    // "0.00": 7.48 reads "7.48", 30 reads "30.00".
    [[nodiscard]] static std::string FormatPoints(float points);
    // Points reached: the shown value against the needed one, equality passing.
    [[nodiscard]] static bool Reached(float points, int needed);
    // "0": whole seconds rounded half away from zero, never below 0 (7.6 reads "8", -0.01 "0").
    [[nodiscard]] static std::string FormatTimer(float seconds);
};
