// Listing the pending notifications.
#include "app/NotificationsListing.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "engine/Clock.h"
#include "platform/DesktopNotifications.h"

namespace app {

// Reads the schedule file in the data folder, keeps the entries that lie ahead of one chosen
// moment, orders them by delivery time and writes each as a line to the given stream. A read error
// ends the run before anything reaches that stream.
int PrintNotifications(const std::filesystem::path& dataFolder,
                       std::optional<std::chrono::system_clock::time_point> now, std::ostream& out) {
    const std::filesystem::path file = dataFolder / platform::DesktopNotifications::kFileName;
    const platform::DesktopNotifications::ScheduleFile schedule = platform::DesktopNotifications::ReadSchedule(file);
    if (!schedule.Ok()) {
        std::cerr << file.string() << ": " << schedule.error << '\n';
        return 1;
    }
    // Taken once, before the loop, so every entry is measured against the same instant.
    const auto moment = now.value_or(std::chrono::system_clock::now());
    std::vector<platform::Notification> ahead;
    for (const platform::Notification& notification : schedule.pending) {
        // Strictly later: a notification due exactly at the moment counts as delivered and is left
        // out.
        if (notification.deliveryTime > moment) {
            ahead.push_back(notification);
        }
    }
    // Stable, so notifications due at the same minute keep the order they were scheduled in.
    std::stable_sort(ahead.begin(), ahead.end(),
                     [](const auto& a, const auto& b) { return a.deliveryTime < b.deliveryTime; });
    for (const platform::Notification& notification : ahead) {
        out << engine::FormatLocalDateTime(notification.deliveryTime) << ' ' << notification.kind << ' '
            << notification.title << ": " << notification.body << '\n';
    }
    return 0;
}

}  // namespace app
