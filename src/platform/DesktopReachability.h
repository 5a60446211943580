// The desktop's reachability: a local-area link when the machine has a network interface that
// is up, running, not the loopback and carries an address; none otherwise. An override (the
// app's --offline, an automation script's "network on|off") replaces what the machine says.
// The interfaces are read at most once a wall-clock second, since the game asks every frame.
#pragma once

#include <functional>
#include <optional>

#include "engine/Clock.h"
#include "platform/Reachability.h"

namespace platform {

class DesktopReachability final : public Reachability {
public:
    // Reports whether the machine has a usable network interface.
    using Probe = std::function<bool()>;

    explicit DesktopReachability(const engine::WallClock& clock, Probe probe = ProbeInterfaces);

    [[nodiscard]] Status Current() const override;

    // From now on the network is up (true) or down (false) whatever the machine has; none puts
    // the machine's interfaces back in charge.
    void SetOverride(std::optional<bool> networkUp) { override_ = networkUp; }
    [[nodiscard]] std::optional<bool> Override() const { return override_; }

    // The machine's interfaces, through getifaddrs.
    [[nodiscard]] static bool ProbeInterfaces();

    static constexpr double kProbeInterval = 1.0;  // wall-clock seconds between two reads

private:
    const engine::WallClock* clock_;
    Probe probe_;
    std::optional<bool> override_;
    mutable std::optional<double> probedAt_;
    mutable bool probedUp_ = false;
};

}  // namespace platform
