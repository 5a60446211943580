// The start-up check of the analytics and remote configuration SDKs: are the services they need
// present and usable on this device? The answer comes later, through the main-thread dispatcher.
// Several checks may run at once; each gets its own answer.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class DependencyStatus {
    Available,
    Disabled,          // the services exist but are switched off on the device
    Missing,           // the services are not installed
    NeedsUpdate,       // the installed services are too old
    Updating,          // the services are being updated right now
    PermissionDenied,  // the app may not use them
    Other,
};

// "available", "missing", ...: what the log says about a status.
[[nodiscard]] std::string_view DependencyStatusName(DependencyStatus status);

class DependencyCheck {
public:
    using Callback = std::function<void(DependencyStatus)>;

    virtual ~DependencyCheck() = default;

    // Checks (and, where the device allows, repairs) the dependencies; onDone runs on the main
    // thread with the outcome.
    virtual void CheckAndFixDependencies(Callback onDone) = 0;
    // Makes sure the default app instance exists once the dependencies are available.
    virtual void PrepareDefaultApp() = 0;
};

}  // namespace platform
