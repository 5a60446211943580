// The pooled cartridge templates that the pool catalogue can look up by name. The enumerator
// names appear in the log ("Missing Prefab of bulletAk!!!"), so they are spelled exactly so.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

enum class PoolType : int {
    bulletM9 = 0,
    bulletDE = 1,
    bulletAk = 2,
    bulletM4 = 3,
    bulletScarl = 4,
    bulletxm8 = 5,
    bulletm2 = 6,
    bulletUmp = 7,
    bulletUzi = 8,
    bullet3Z = 9,
    bulletawm = 10,
};

inline constexpr int kPoolTypeCount = 11;

inline constexpr std::array<std::string_view, kPoolTypeCount> kPoolTypeNames{
    "bulletM9", "bulletDE",  "bulletAk",  "bulletM4", "bulletScarl", "bulletxm8",
    "bulletm2", "bulletUmp", "bulletUzi", "bullet3Z", "bulletawm"};

// The enumerator's name; a value outside the list is shown as its number.
[[nodiscard]] inline std::string PoolTypeName(PoolType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kPoolTypeCount ? std::string(kPoolTypeNames[static_cast<std::size_t>(i)]) : std::to_string(i);
}
