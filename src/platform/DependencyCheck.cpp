// Names of the dependency statuses for the log.
#include "platform/DependencyCheck.h"

namespace platform {

// Gives each dependency status a fixed text for the log. The switch has no default label, so a
// compiler can warn when a new status lacks a case; Other, or a value outside the enum, ends at
// "other".
std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "available";
        case DependencyStatus::Disabled:
            return "disabled";
        case DependencyStatus::Missing:
            return "missing";
        case DependencyStatus::NeedsUpdate:
            return "needs update";
        case DependencyStatus::Updating:
            return "updating";
        case DependencyStatus::PermissionDenied:
            return "permission denied";
        case DependencyStatus::Other:
            break;
    }
    return "other";
}

}  // namespace platform
