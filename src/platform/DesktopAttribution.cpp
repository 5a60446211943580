// Attribution events as JSON lines in the data folder.
#include "platform/DesktopAttribution.h"

#include "platform/DesktopAnalytics.h"

namespace platform {

void DesktopAttribution::SendEvent(std::string_view name) { recorder_->Record(kAttributionChannel, name, {}); }

}  // namespace platform
