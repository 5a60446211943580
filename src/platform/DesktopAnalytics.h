// The desktop stand-in for the analytics and attribution SDKs: every event becomes one JSON line
// in analytics.jsonl in the data folder,
//   {"time": "<UTC>", "channel": "analytics" | "attribution", "name": ..., "params": {...}}
// appended through the file writer (which rolls the file over past its size limit), and the
// events of this run are kept in memory, in order, for automation scripts to look at.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "platform/AnalyticsService.h"

namespace platform {

class DesktopAnalytics final : public AnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // The writer and the clock outlive the service.
    DesktopAnalytics(const std::filesystem::path& dataFolder, engine::FileWriter& writer,
                     const engine::WallClock& clock);

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;

    // An event of the attribution SDK, which has no parameters; it shares the file and the
    // in-memory list with the analytics events so their relative order is kept.
    void LogAttribution(std::string_view name);

    // Records one event on any channel.
    void Record(std::string_view channel, std::string_view name, const AnalyticsParameters& parameters);

    // Every event of this run, in the order they were logged.
    [[nodiscard]] std::vector<RecordedEvent> Events() const { return events_; }
    [[nodiscard]] const std::filesystem::path& FilePath() const { return filePath_; }

private:
    std::filesystem::path filePath_;
    engine::FileWriter* writer_;
    const engine::WallClock* clock_;
    std::vector<RecordedEvent> events_;
};

}  // namespace platform
