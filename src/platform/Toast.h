// Short messages the game pops up for the player, which go away by themselves.
#pragma once

#include <string>

namespace platform {

class Toast {
public:
    virtual ~Toast() = default;

    // Shows `message` for a short while; a newer message replaces one still up.
    virtual void Show(const std::string& message) = 0;
};

}  // namespace platform
