// The device's notification centre: what the player tapped to open the app, and the
// notifications shown in the status bar. Main thread.
#pragma once

#include <optional>
#include <string>

namespace platform {

// What opened the app when the player tapped one of its notifications.
struct NotificationIntent {
    std::string kind;  // the label the game gave the notification
    std::string title;
    std::string body;
};

class NotificationCentre {
public:
    virtual ~NotificationCentre() = default;

    // The notification the app was opened from in this run, or none.
    [[nodiscard]] virtual std::optional<NotificationIntent> OpenedFromNotification() const = 0;
    // Clears every notification of the app that is shown in the status bar.
    virtual void CancelAllDisplayed() = 0;
};

}  // namespace platform
