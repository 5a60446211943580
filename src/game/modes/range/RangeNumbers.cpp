// Range number formats.
#include "game/modes/range/RangeNumbers.h"

#include <cmath>
#include <cstdio>

// Scales points by 100 in double, rounds, then divides back or compares in hundredths, so text and
// pass check round alike.
float RangeNumbers::RoundedPoints(float points) {
    return static_cast<float>(std::round(static_cast<double>(points) * 100.0) / 100.0);
}

std::string RangeNumbers::FormatPoints(float points) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", std::round(static_cast<double>(points) * 100.0) / 100.0);
    return text;
}

bool RangeNumbers::Reached(float points, int needed) {
    // At 30 needed, 29.996 gives 3000 against 3000 and passes.
    return std::round(static_cast<double>(points) * 100.0) >= static_cast<double>(needed) * 100.0;
}

std::string RangeNumbers::FormatTimer(float seconds) {
    const double whole = std::round(static_cast<double>(seconds));
    // -0.4 rounds to -0.0, which fails the test and prints "0".
    return std::to_string(whole > 0.0 ? static_cast<long long>(whole) : 0LL);
}
