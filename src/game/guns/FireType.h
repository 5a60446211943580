// The position of a gun's fire selector. None is the safe position; only Auto sustains fire.
#pragma once

#include <optional>
#include <string_view>

enum class FireType : int {
    None = 0,
    Single = 1,
    Auto = 2,
};

[[nodiscard]] inline std::optional<FireType> ParseFireType(std::string_view name) {
    if (name == "None") {
        return FireType::None;
    }
    if (name == "Single") {
        return FireType::Single;
    }
    if (name == "Auto") {
        return FireType::Auto;
    }
    return std::nullopt;
}
