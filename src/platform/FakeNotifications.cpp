// The in-memory notification plugin for tests.
#include "platform/FakeNotifications.h"

#include <stdexcept>

namespace platform {

// Replaces the channel list on each initialisation and gathers scheduled notifications in pending
// until a cancel empties it.
void FakeNotifications::Initialize(const std::vector<NotificationChannel>& newChannels) {
    channels = newChannels;
    ++initializeCalls;
}

std::optional<Notification> FakeNotifications::CreateNotification() {
    if (createReturnsNone) {
        return std::nullopt;
    }
    return Notification{};
}

void FakeNotifications::Schedule(const Notification& notification) {
    // Tested before the push, so a failed call leaves pending as it was. The text is not cleared,
    // so calls keep throwing until the test resets it.
    if (scheduleThrows) {
        throw std::runtime_error(*scheduleThrows);
    }
    pending.push_back(notification);
}

void FakeNotifications::CancelAllPending() {
    pending.clear();
    ++pendingCancels;
}

}  // namespace platform
