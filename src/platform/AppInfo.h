// The application's identity as the device knows it: the product name shown to the player and
// the identifier the store and the device use. Fixed at build time, read-only.
#pragma once

#include <string_view>

namespace platform {

class AppInfo {
public:
    static constexpr std::string_view kProductName = "Armory";
    static constexpr std::string_view kIdentifier = "com.armory.game";

    [[nodiscard]] static std::string_view ProductName();
    [[nodiscard]] static std::string_view Identifier();
};

}  // namespace platform
