// The scriptable analytics service of the tests.
#include "platform/FakeAnalytics.h"

#include <stdexcept>
#include <utility>

namespace platform {

// Turns each logged event into a record of channel, name and JSON parameters, with the name-only
// overload passing empty parameters to the other so that both can be made to fail.
void FakeAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void FakeAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    // Runs before the push, so a failing call leaves events_ unchanged.
    ThrowIfAsked();
    events_.push_back({std::string(kAnalyticsChannel), std::string(name), ParametersToJson(parameters)});
}

// Arming twice before a call keeps only the later message.
void FakeAnalytics::ThrowOnNextCall(std::string message) { pendingFailure_ = std::move(message); }

std::vector<std::string> FakeAnalytics::EventNames() const {
    std::vector<std::string> names;
    names.reserve(events_.size());
    for (const RecordedEvent& event : events_) {
        names.push_back(event.name);
    }
    return names;
}

void FakeAnalytics::ThrowIfAsked() {
    if (pendingFailure_) {
        const std::string message = std::move(*pendingFailure_);
        // Disarmed before the throw, which leaves the function at once; otherwise later calls
        // would fail too.
        pendingFailure_.reset();
        throw std::runtime_error(message);
    }
}

}  // namespace platform
