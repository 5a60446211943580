// The device's Wi-Fi settings screen. Opening it may throw when the device refuses.
#pragma once

namespace platform {

class WifiSettings {
public:
    virtual ~WifiSettings() = default;

    virtual void Open() = 0;
};

}  // namespace platform
