// An analytics service for tests: it keeps every event and can be told to fail the next call
// with an exception, as a misbehaving SDK would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnalyticsService.h"

namespace platform {

class FakeAnalytics final : public AnalyticsService {
public:
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;

    // The next call throws std::runtime_error(message) and records nothing; later calls work.
    void ThrowOnNextCall(std::string message = "analytics failure");

    [[nodiscard]] const std::vector<RecordedEvent>& Events() const { return events_; }
    [[nodiscard]] std::vector<std::string> EventNames() const;
    void Clear() { events_.clear(); }

private:
    void ThrowIfAsked();

    std::vector<RecordedEvent> events_;
    std::optional<std::string> pendingFailure_;
};

}  // namespace platform
