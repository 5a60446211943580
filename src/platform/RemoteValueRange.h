// The values each remote tuning key of the game may take. A server value outside its key's
// range is a mistake on the server's side — a loading hold of years, a negative interval that
// turns the pacing off — so it is ignored wherever it is read: the desktop stand-in's server
// leaves it out, and the game keeps the value it had.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct RemoteValueRange {
    std::string_view key;
    double min;
    double max;

    // False for a value that is not a number.
    [[nodiscard]] bool Contains(double value) const { return value >= min && value <= max; }
    // "from 1 to 30", for the log.
    [[nodiscard]] std::string Describe() const;

    // The range of a tuning key; null for a key the game does not tune.
    [[nodiscard]] static const RemoteValueRange* Find(std::string_view key);
    // A value as the log shows it: 2147483647, -100, 12.9, nan.
    [[nodiscard]] static std::string Format(double value);
};

}  // namespace platform
