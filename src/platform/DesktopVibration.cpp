// Vibration requests to gamepad rumble.
#include "platform/DesktopVibration.h"

#include <algorithm>

namespace platform {

void DesktopVibration::Vibrate(int milliseconds, int amplitude, bool cancel) {
    // A gamepad's rumble replaces the one running, so `cancel` changes nothing here.
    (void)cancel;
    ++requests_;
    if (milliseconds <= 0 || !rumble_) {
        return;
    }
    const float strength = amplitude == kDefaultAmplitude
                               ? kDefaultStrength
                               : std::clamp(static_cast<float>(amplitude) / 255.0f, 0.0f, 1.0f);
    if (rumble_(strength, milliseconds)) {
        ++rumbles_;
    }
}

}  // namespace platform
