// The local-notification plugin as the game sees it: channels made once, then notification
// objects filled in field by field and handed back to be scheduled for a local time. Main thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One notification channel; only its id, name and description are chosen by the game, the
// other channel settings stay at the device's defaults.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

// A notification being filled in before it is scheduled.
struct Notification {
    using TimePoint = std::chrono::system_clock::time_point;

    std::string title;
    std::string body;
    std::string group;  // the channel it is posted on
    TimePoint deliveryTime{};
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int> badgeNumber;
    // The game's own label for what the notification is about; it comes back in the intent
    // when the player opens the app from it.
    std::string kind;
};

class NotificationPlugin {
public:
    virtual ~NotificationPlugin() = default;

    // Replaces the channels notifications can be posted on.
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A blank notification, or none when the plugin cannot make one.
    [[nodiscard]] virtual std::optional<Notification> CreateNotification() = 0;
    virtual void Schedule(const Notification& notification) = 0;
    // Drops every notification scheduled and not yet delivered.
    virtual void CancelAllPending() = 0;
};

}  // namespace platform
