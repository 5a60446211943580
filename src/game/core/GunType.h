// The 23 gun models. The enumerator names are also shown to the player (the range's gun
// titles) and sent to analytics ("master_AK47"), so they are spelled exactly so.
#pragma once

#include <array>
#include <optional>
#include <string_view>

// Numbers the gun models and converts between number and name by position in one table. An
// enumerator's value is its index there, so adding or moving a model means changing the
// enumeration, the count and the table together.
enum class GunType : int {
    M9 = 0,
    DE = 1,
    DEABSTRACT = 2,
    ANACONDA = 3,
    UZI = 4,
    MP5 = 5,
    UMP9 = 6,
    VECTOR = 7,
    M4A1 = 8,
    M4A1PALADIN = 9,
    AK47 = 10,
    AK47LAVA = 11,
    SCARL = 12,
    SCARLEGYPT = 13,
    XM8 = 14,
    XM8COMICS = 15,
    BARRETTM99 = 16,
    BARRETTM99JUSTICE = 17,
    AWM = 18,
    AWMHALLOWEEN = 19,
    M2MACHINE = 20,
    M2DIABLO = 21,
    VECTORZODIAC = 22,
};

inline constexpr int kGunTypeCount = 23;

// Too many names would not compile, but too few would leave empty names at the end.
inline constexpr std::array<std::string_view, kGunTypeCount> kGunTypeNames{
    "M9",    "DE",           "DEABSTRACT", "ANACONDA",    "UZI",         "MP5",
    "UMP9",  "VECTOR",       "M4A1",       "M4A1PALADIN", "AK47",        "AK47LAVA",
    "SCARL", "SCARLEGYPT",   "XM8",        "XM8COMICS",   "BARRETTM99",  "BARRETTM99JUSTICE",
    "AWM",   "AWMHALLOWEEN", "M2MACHINE",  "M2DIABLO",    "VECTORZODIAC"};

[[nodiscard]] inline std::string_view GunTypeName(GunType type) {
    // The check covers numbers cast to the type: 22 gives "VECTORZODIAC", 23 an empty name.
    const int i = static_cast<int>(type);
    return i >= 0 && i < kGunTypeCount ? kGunTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

[[nodiscard]] inline std::optional<GunType> ParseGunType(std::string_view name) {
    for (int i = 0; i < kGunTypeCount; ++i) {
        // Compares whole names, case included: "M4A1" gives 8 and "m4a1" gives none.
        if (kGunTypeNames[static_cast<std::size_t>(i)] == name) {
            return static_cast<GunType>(i);
        }
    }
    return std::nullopt;
}
