// The device's vibration motor.
#pragma once

namespace platform {

class Vibration {
public:
    // The amplitude that leaves the strength to the device.
    static constexpr int kDefaultAmplitude = -1;

    virtual ~Vibration() = default;

    // Vibrates for `milliseconds` at `amplitude` (1 to 255, or kDefaultAmplitude). With `cancel`
    // a vibration still running stops first; without it the new one joins it.
    virtual void Vibrate(int milliseconds, int amplitude, bool cancel) = 0;
};

}  // namespace platform
