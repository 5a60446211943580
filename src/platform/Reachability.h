// Whether the device can reach the network, and by which kind of link. Game code asks it every
// frame, so an answer must be cheap.
#pragma once

#include <cstdint>

namespace platform {

class Reachability {
public:
    enum class Status : std::uint8_t { NotReachable, CarrierData, LocalAreaNetwork };

    virtual ~Reachability() = default;

    [[nodiscard]] virtual Status Current() const = 0;
};

}  // namespace platform
