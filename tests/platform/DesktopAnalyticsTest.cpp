// The desktop analytics stand-in: one JSON line per event in analytics.jsonl, members and
// parameters in the given order, and the run's events kept in memory in the same order.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "platform/DesktopAnalytics.h"

using nlohmann::ordered_json;
using platform::DesktopAnalytics;

namespace {

// 2026-12-30T21:00:05Z
const engine::WallClock::TimePoint kStart{std::chrono::seconds{1798664405}};

// Splits the file on newlines and parses each piece by itself, so the returned size is the number
// of lines. A blank or cut-off line makes parse throw, which fails the test. ordered_json keeps
// members as they stand in the file, which Keys needs.
std::vector<ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<ordered_json> lines;
    std::istringstream in(testsupport::ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(ordered_json::parse(line));
    }
    return lines;
}

// items() walks an ordered_json object in insertion order, so two key orders can be compared as
// plain vectors.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

TEST(DesktopAnalyticsTest, EachEventIsOneLineOfTimeChannelNameAndOrderedParams) {
    testsupport::TempDir dir;
    engine::FileWriter writer;
    engine::WallClock clock(kStart);
    DesktopAnalytics analytics(dir.path(), writer, clock);

    analytics.LogEvent("step2_select_normal_mode");
    clock.Step(1, 1);  // one second later
    analytics.LogEvent("ad_impression", {{"ad_unit_name", "inter"}, {"value", 0.25}, {"currency", "USD"}});
    analytics.LogAttribution("af_inters_displayed");
    // The events reach the file through writer, so the file is read only after this Flush.
    writer.Flush();

    const std::vector<ordered_json> lines = ReadLines(dir.path() / "analytics.jsonl");
    // ASSERT rather than EXPECT, because the checks below index up to lines[2].
    ASSERT_EQ(lines.size(), 3U);
    // An event logged without parameters still has a params member, written as an empty object.
    EXPECT_EQ(lines[0], ordered_json::parse(R"({"time": "2026-12-30T21:00:05Z", "channel": "analytics",
                                                "name": "step2_select_normal_mode", "params": {}})"));
    EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"time", "channel", "name", "params"}));

    EXPECT_EQ(lines[1]["time"], "2026-12-30T21:00:06Z");
    // Order matters to whoever reads the file, and the revenue stays a number.
    EXPECT_EQ(Keys(lines[1]["params"]), (std::vector<std::string>{"ad_unit_name", "value", "currency"}));
    // Tells a JSON number from the string "0.25". The value 0.25 is exact in binary, so it comes
    // back unchanged.
    EXPECT_TRUE(lines[1]["params"]["value"].is_number_float());
    EXPECT_DOUBLE_EQ(lines[1]["params"]["value"].get<double>(), 0.25);

    EXPECT_EQ(lines[2]["channel"], "attribution");
    EXPECT_EQ(lines[2]["name"], "af_inters_displayed");
}

TEST(DesktopAnalyticsTest, KeepsTheRunsEventsInOrderAcrossChannels) {
    testsupport::TempDir dir;
    engine::FileWriter writer;
    engine::WallClock clock(kStart);
    DesktopAnalytics analytics(dir.path(), writer, clock);

    analytics.LogEvent("mode_selected", {{"modes", "normal"}});
    analytics.LogAttribution("af_inters_logicgame");
    analytics.LogEvent("inter_ad", {{"placement", "InterstitialAdLoadedEvent"}, {"error", ""}});

    // There is no Flush in this test: the events are asked of the analytics object, not read from
    // the file.
    const std::vector<platform::RecordedEvent> events = analytics.Events();
    ASSERT_EQ(events.size(), 3U);
    // The in-memory record has channel, name and params but no time, unlike the line in the file.
    EXPECT_EQ(events[0].ToJson(), ordered_json::parse(R"({"channel": "analytics", "name": "mode_selected",
                                                          "params": {"modes": "normal"}})"));
    EXPECT_EQ(events[1].channel, "attribution");
    EXPECT_EQ(events[1].name, "af_inters_logicgame");
    EXPECT_EQ(Keys(events[2].params), (std::vector<std::string>{"placement", "error"}));
}

TEST(DesktopAnalyticsTest, ANameThatIsNotUtf8StillGivesAReadableLine) {
    testsupport::TempDir dir;
    engine::FileWriter writer;
    engine::WallClock clock(kStart);
    DesktopAnalytics analytics(dir.path(), writer, clock);

    // The bytes 0xff and 0xfe occur in no valid UTF-8 text. One is put in the name and one in a
    // parameter value, since both end up as JSON strings.
    analytics.LogEvent("bad\xff", {{"placement", "x\xfe"}});
    analytics.LogEvent("after");
    writer.Flush();

    // ReadLines parses both lines, so getting past this call already shows that the first one is
    // valid JSON. What became of its bad bytes is left open; the second line shows that logging
    // goes on afterwards.
    const std::vector<ordered_json> lines = ReadLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1]["name"], "after");
}

}  // namespace
