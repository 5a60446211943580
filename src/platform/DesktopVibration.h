// The desktop's vibration: a rumble on the first connected gamepad, when there is one. Every
// request is counted, so a run can tell that shots vibrated even without a gamepad.
#pragma once

#include <functional>

#include "platform/Vibration.h"

namespace platform {

class DesktopVibration final : public Vibration {
public:
    // Rumbles at a strength from 0 to 1 for a number of milliseconds; false when nothing can.
    using Rumble = std::function<bool(float strength, int milliseconds)>;

    // The strength of a vibration at the device's default amplitude.
    static constexpr float kDefaultStrength = 0.6f;

    explicit DesktopVibration(Rumble rumble) : rumble_(std::move(rumble)) {}

    void Vibrate(int milliseconds, int amplitude, bool cancel) override;

    [[nodiscard]] int Requests() const { return requests_; }
    // The requests that reached a gamepad.
    [[nodiscard]] int Rumbles() const { return rumbles_; }

private:
    Rumble rumble_;
    int requests_ = 0;
    int rumbles_ = 0;
};

}  // namespace platform
