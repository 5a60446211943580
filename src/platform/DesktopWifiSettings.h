// The desktop has no Wi-Fi settings screen to open: asking for it writes a log line.
#pragma once

#include "platform/WifiSettings.h"

namespace platform {

class DesktopWifiSettings final : public WifiSettings {
public:
    void Open() override;
    [[nodiscard]] int Opens() const { return opens_; }

private:
    int opens_ = 0;
};

}  // namespace platform
