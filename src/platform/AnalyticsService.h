// The analytics service as the game sees it: events by name, with or without an ordered list of
// parameters whose values are text or numbers. Implementations run on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using AnalyticsValue = std::variant<std::string, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

// In the order the caller gives them; that order is kept wherever the event goes.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The channels an event can be recorded on: usage analytics, or the install attribution SDK.
inline constexpr std::string_view kAnalyticsChannel = "analytics";
inline constexpr std::string_view kAttributionChannel = "attribution";

// One event as the stand-in and the fake keep it, for tests and automation scripts.
struct RecordedEvent {
    std::string channel;
    std::string name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();

    // {"channel": ..., "name": ..., "params": {...}}
    [[nodiscard]] nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["channel"] = channel;
        json["name"] = name;
        json["params"] = params;
        return json;
    }
};

// The parameters as a JSON object, members in the given order; text stays text, numbers numbers.
[[nodiscard]] inline nlohmann::ordered_json ParametersToJson(const AnalyticsParameters& parameters) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        std::visit([&](const auto& value) { json[parameter.name] = value; }, parameter.value);
    }
    return json;
}

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace platform
