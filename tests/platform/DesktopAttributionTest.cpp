// The desktop attribution SDK writes its events beside the analytics events, in order.
#include "platform/DesktopAttribution.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "engine/JsonRecord.h"
#include "platform/DesktopAnalytics.h"

namespace {

// An event sent through the attribution object is handed to the analytics object it was built
// with. It therefore shares the list and the file with events logged directly, behind the one
// logged before it.
TEST(DesktopAttributionTest, EventsGoToTheAnalyticsFileOnTheAttributionChannel) {
    testsupport::TempDir dir("armory-attribution");
    engine::FileWriter writer;
    const engine::WallClock clock(*engine::ParseLocalDateTime("2026-12-30T21:00"));
    platform::DesktopAnalytics analytics(dir.path(), writer, clock);
    platform::DesktopAttribution attribution(analytics);

    analytics.LogEvent("inter_ad");
    attribution.SendEvent("af_inters_displayed");
    writer.Flush();

    const std::vector<platform::RecordedEvent> events = analytics.Events();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[1].channel, "attribution");
    EXPECT_EQ(events[1].name, "af_inters_displayed");
    // SendEvent is given a name only, so the record's params stay empty.
    EXPECT_TRUE(events[1].params.empty());
    const std::string text = testsupport::ReadFile(analytics.FilePath());
    // Searches the raw text, which also fixes the compact form without spaces and channel standing
    // directly before name.
    EXPECT_NE(text.find(R"("channel":"attribution","name":"af_inters_displayed")"), std::string::npos) << text;
}

}  // namespace
