// The notification plugin and notification centre for tests: it keeps the channels and the
// pending schedule in memory, counts the cancels, can refuse to make notification objects or
// throw while scheduling, as a misbehaving plugin would, and can pretend the app was opened
// from a notification.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/NotificationCentre.h"
#include "platform/NotificationPlugin.h"

namespace platform {

class FakeNotifications final : public NotificationPlugin, public NotificationCentre {
public:
    void Initialize(const std::vector<NotificationChannel>& channels) override;
    [[nodiscard]] std::optional<Notification> CreateNotification() override;
    void Schedule(const Notification& notification) override;
    void CancelAllPending() override;

    [[nodiscard]] std::optional<NotificationIntent> OpenedFromNotification() const override { return openedFrom; }
    void CancelAllDisplayed() override { ++displayedCancels; }

    // Set by tests.
    bool createReturnsNone = false;
    std::optional<std::string> scheduleThrows;  // Schedule throws std::runtime_error with this text
    std::optional<NotificationIntent> openedFrom;

    // Seen by tests.
    std::vector<NotificationChannel> channels;
    int initializeCalls = 0;
    std::vector<Notification> pending;
    int pendingCancels = 0;
    int displayedCancels = 0;
};

}  // namespace platform
