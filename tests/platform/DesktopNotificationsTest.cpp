// The desktop notification stand-in: the schedule goes to notifications.json and comes back in
// the next run; a damaged file is named with the place of its fault.
#include "platform/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestSupport.h"
#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"

namespace {

// The time must be one ParseLocalDateTime accepts, because its optional result is dereferenced
// unchecked. badgeNumber is left unset, so a test that wants one sets it afterwards.
platform::Notification Make(const char* time, const char* kind, const char* body) {
    platform::Notification notification;
    notification.deliveryTime = *engine::ParseLocalDateTime(time);
    notification.kind = kind;
    notification.title = "Armory";
    notification.body = body;
    notification.group = "daily";
    notification.smallIcon = "small";
    notification.largeIcon = "large";
    return notification;
}

TEST(DesktopNotificationsTest, TheScheduleOutlivesTheRunAndCancellingEmptiesIt) {
    const testsupport::TempDir dir;
    {
        // Declared before notifications, so it is destroyed after it. The file is read right after
        // this block without a Flush, so the schedule must be on disk once both are gone.
        engine::FileWriter writer;
        platform::DesktopNotifications notifications(dir.path(), writer);
        notifications.Initialize({{"daily", "Daily", "noon and evening"}});
        notifications.Schedule(Make("2026-12-30T21:00", "DAILY_9_PM", "Go!"));
        platform::Notification badged = Make("2026-12-31T12:00", "DAILY_12_AM", "Again \"now\"");
        badged.badgeNumber = 3;
        notifications.Schedule(badged);
    }
    const std::string text = testsupport::ReadFile(dir.path() / "notifications.json");
    // The notification's group is written as "channel". The closing brace right after largeIcon
    // shows that an unset badgeNumber is left out rather than written as null.
    EXPECT_NE(text.find(R"({"time":"2026-12-30T21:00","kind":"DAILY_9_PM","title":"Armory","body":"Go!",)"
                        R"("channel":"daily","smallIcon":"small","largeIcon":"large"})"),
              std::string::npos)
        << text;

    engine::FileWriter writer;
    platform::DesktopNotifications again(dir.path(), writer);
    // The second object has scheduled nothing itself, so these two entries come from the file, in
    // the order they were scheduled.
    ASSERT_EQ(again.Pending().size(), 2u);
    EXPECT_EQ(again.Pending()[1].deliveryTime, *engine::ParseLocalDateTime("2026-12-31T12:00"));
    // The quotes inside the body must be escaped on writing and restored on reading.
    EXPECT_EQ(again.Pending()[1].body, "Again \"now\"");
    EXPECT_EQ(again.Pending()[1].badgeNumber, 3);
    EXPECT_FALSE(again.Pending()[0].badgeNumber.has_value());
    // Initialize is not called on this object, so its channel was read back from the file as well.
    ASSERT_EQ(again.Channels().size(), 1u);
    EXPECT_EQ(again.Channels()[0].description, "noon and evening");
    EXPECT_FALSE(again.OpenedFromNotification().has_value());

    again.CancelAllPending();
    // This writer is still alive, so the file has to be flushed before it is read again.
    writer.Flush();
    const auto reread = platform::DesktopNotifications::ReadSchedule(again.FilePath());
    ASSERT_TRUE(reread.Ok()) << reread.error;
    EXPECT_TRUE(reread.pending.empty());
    // Cancelling removes the pending notifications but keeps the channels in the file.
    EXPECT_EQ(reread.channels.size(), 1u);
}

TEST(DesktopNotificationsTest, ADamagedFileIsNamedWithItsFaultAndTheScheduleStartsEmpty) {
    struct Case {
        const char* content;
        const char* error;
    };
    // Each error starts with the path to the faulty value, with indexes from 0 and "(top)" for the
    // document itself. The entry with the time "30/12/2026 21:00" also lacks a kind, yet its time
    // is what gets named: the first fault found is the one reported.
    for (const Case& c : {
             Case{"[1", "(top): not JSON"},
             Case{"[]", "(top): expected an object, found an array"},
             Case{R"({"channels": []})", "pending: missing"},
             Case{R"({"channels": [], "pending": [3]})", "pending[0]: expected an object, found an integer"},
             Case{R"({"channels": [{"id": "a", "name": "b"}], "pending": []})", "channels[0].description: missing"},
             Case{R"({"channels": [], "pending": [{"time": "30/12/2026 21:00"}]})",
                  "pending[0].time: \"30/12/2026 21:00\" is not a local time"},
             // Past what the clock can count: read as it was, it overflowed into another time.
             Case{R"({"channels": [], "pending": [{"time": "4052-12-30T21:00"}]})",
                  "pending[0].time: \"4052-12-30T21:00\" is not a local time"},
             Case{R"({"channels": [], "pending": [{"time": "2026-12-30T21:00", "kind": 2}]})",
                  "pending[0].kind: expected a string, found an integer"},
         }) {
        SCOPED_TRACE(c.content);
        const testsupport::TempDir dir;
        // The temporary stream is closed at the end of this statement, so the content is complete
        // before it is read.
        std::ofstream(dir.path() / "notifications.json") << c.content;
        const auto file = platform::DesktopNotifications::ReadSchedule(dir.path() / "notifications.json");
        EXPECT_FALSE(file.Ok());
        // rfind with position 0 can match only at the start, so this checks a prefix and leaves
        // room for further detail after it.
        EXPECT_EQ(file.error.rfind(c.error, 0), 0u) << file.error;

        auto log = std::make_shared<engine::MemorySink>();
        // The sink is in place before the notifications object is built, so a warning logged by
        // its constructor is caught.
        const engine::ScopedLogSink logScope(log);
        engine::FileWriter writer;
        const platform::DesktopNotifications notifications(dir.path(), writer);
        // One bad entry costs the whole schedule; nothing is kept from a damaged file.
        EXPECT_TRUE(notifications.Pending().empty());
        EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, c.error));
    }
}

TEST(DesktopNotificationsTest, NoFileIsAnEmptySchedule) {
    const testsupport::TempDir dir;
    const auto file = platform::DesktopNotifications::ReadSchedule(dir.path() / "notifications.json");
    // A missing file is not a fault: Ok() is true and exists tells it apart from a file that was
    // read.
    EXPECT_TRUE(file.Ok());
    EXPECT_FALSE(file.exists);
    EXPECT_TRUE(file.pending.empty());
}

}  // namespace
