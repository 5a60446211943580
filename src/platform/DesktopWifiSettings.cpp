// The desktop's Wi-Fi settings.
#include "platform/DesktopWifiSettings.h"

#include "engine/Log.h"

namespace platform {

void DesktopWifiSettings::Open() {
    ++opens_;
    engine::Log::Debug("Wi-Fi settings requested (none on the desktop)");
}

}  // namespace platform
