// The application's product name and identifier.
#include "platform/AppInfo.h"

namespace platform {

std::string_view AppInfo::ProductName() { return kProductName; }

std::string_view AppInfo::Identifier() { return kIdentifier; }

}  // namespace platform
