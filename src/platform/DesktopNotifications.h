// The desktop stand-in for the local-notification plugin and the notification centre. The
// schedule lives in notifications.json in the data folder, replaced atomically through the file
// writer whenever it changes and read back when the stand-in is made, so it carries over from
// one run to the next as a device's schedule does:
//
//   {"channels": [{"id": ..., "name": ..., "description": ...}, ...],
//    "pending":  [{"time": "2026-12-30T21:00", "kind": "DAILY_9_PM", "title": ..., "body": ...,
//                  "channel": ..., "smallIcon": ..., "largeIcon": ..., "badge": 3}, ...]}
//
// "time" is local time to the minute; "badge" appears only when one was set. Notifications are
// kept in the order they were scheduled. The desktop never opens the game from a notification,
// so there is no intent and nothing displayed to clear.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "platform/NotificationCentre.h"
#include "platform/NotificationPlugin.h"

namespace platform {

class DesktopNotifications final : public NotificationPlugin, public NotificationCentre {
public:
    static constexpr std::string_view kFileName = "notifications.json";

    // What a schedule file holds, or why it could not be read.
    struct ScheduleFile {
        std::vector<NotificationChannel> channels;
        std::vector<Notification> pending;
        bool exists = false;
        // "<JSON path>: <problem>" for the first fault; empty when the file is fine or absent.
        std::string error;
        [[nodiscard]] bool Ok() const { return error.empty(); }
    };

    [[nodiscard]] static ScheduleFile ReadSchedule(const std::filesystem::path& file);
    [[nodiscard]] static std::string ScheduleToJson(const std::vector<NotificationChannel>& channels,
                                                    const std::vector<Notification>& pending);

    // Reads the schedule the previous run left. A damaged file is reported in the log and the
    // schedule starts empty. The writer outlives the stand-in.
    DesktopNotifications(const std::filesystem::path& dataFolder, engine::FileWriter& writer);

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    [[nodiscard]] std::optional<Notification> CreateNotification() override;
    void Schedule(const Notification& notification) override;
    void CancelAllPending() override;

    [[nodiscard]] std::optional<NotificationIntent> OpenedFromNotification() const override;
    void CancelAllDisplayed() override;

    [[nodiscard]] const std::vector<Notification>& Pending() const { return pending_; }
    [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return channels_; }
    [[nodiscard]] const std::filesystem::path& FilePath() const { return filePath_; }

private:
    void Write();

    std::filesystem::path filePath_;
    engine::FileWriter* writer_;
    std::vector<NotificationChannel> channels_;
    std::vector<Notification> pending_;
};

}  // namespace platform
