// Analytics events as JSON lines in the data folder.
#include "platform/DesktopAnalytics.h"

#include <string>

#include "engine/JsonRecord.h"

namespace platform {

DesktopAnalytics::DesktopAnalytics(const std::filesystem::path& dataFolder, engine::FileWriter& writer,
                                   const engine::WallClock& clock)
    : filePath_(dataFolder / kFileName), writer_(&writer), clock_(&clock) {}

void DesktopAnalytics::LogEvent(std::string_view name) { Record(kAnalyticsChannel, name, {}); }

void DesktopAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    Record(kAnalyticsChannel, name, parameters);
}

void DesktopAnalytics::LogAttribution(std::string_view name) { Record(kAttributionChannel, name, {}); }

void DesktopAnalytics::Record(std::string_view channel, std::string_view name, const AnalyticsParameters& parameters) {
    RecordedEvent event{std::string(channel), std::string(name), ParametersToJson(parameters)};

    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = engine::FormatUtcTimestamp(clock_->NowUtc());
    line["channel"] = event.channel;
    line["name"] = event.name;
    line["params"] = event.params;
    // DumpJson replaces bytes that are not UTF-8 instead of throwing, so a bad name from an
    // SDK callback still leaves a readable line.
    writer_->AppendLine(filePath_, engine::DumpJson(line));

    events_.push_back(std::move(event));
}

}  // namespace platform
