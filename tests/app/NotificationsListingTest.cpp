// `armory --notifications`: the pending notifications of a schedule the game made, in time
// order, from the moment given on.
#include "app/NotificationsListing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Clock.h"
#include "game/services/NotificationTestRig.h"
#include "platform/DesktopNotifications.h"

namespace {

// Prints schedules from temporary folders and compares the complete output and the returned status
// with what is expected. The first test has the game make its schedule through the rig and the
// desktop notifications; the others write notifications.json by hand, to control its order or to
// damage it.
TEST(NotificationsListingTest, PrintsWhatTheCalendarLeftPendingAtTheGivenTime) {
    testsupport::NotificationTestRig rig;
    {
        platform::DesktopNotifications desktop(rig.dir.path(), rig.writer);
        rig.Launch("2026-12-30T13:05", &desktop);
        // The runtime goes while the notifications object it was launched with still exists; the
        // closing brace then ends that object too.
        rig.rt.reset();
    }
    // The listing is given only a folder, so the schedule has to be on disk before it is read.
    rig.writer.Flush();

    const auto now = engine::ParseLocalDateTime("2026-12-30T13:05");
    std::ostringstream out;
    EXPECT_EQ(app::PrintNotifications(rig.dir.path(), now, out), 0);
    // At 13:05 noon has passed, so the 30th has only its 21:00 entry and the first noon entry is
    // on the 31st.
    EXPECT_EQ(out.str(),
              "2026-12-30 21:00 DAILY_9_PM Armory: Time to shoot!\n"
              "2026-12-31 12:00 DAILY_12_AM Armory: Time to shoot!\n"
              "2026-12-31 21:00 DAILY_9_PM Armory: Time to shoot!\n");

    // Later in the evening only what is still ahead is left; a notification due now is not.
    std::ostringstream later;
    EXPECT_EQ(app::PrintNotifications(rig.dir.path(), engine::ParseLocalDateTime("2026-12-31T12:00"), later), 0);
    EXPECT_EQ(later.str(), "2026-12-31 21:00 DAILY_9_PM Armory: Time to shoot!\n");
}

TEST(NotificationsListingTest, SortsByTimeAndKeepsTheScheduleOrderWithinAMinute) {
    const testsupport::TempDir dir;
    // The 21:00 entry comes first in the file, so file order cannot pass for time order. Entries a
    // and b share a minute and must keep their order, which an unstable sort would not guarantee.
    // The one from the 29th lies before the given time and is left out.
    std::ofstream(dir.path() / "notifications.json") << R"({"channels": [], "pending": [
        {"time": "2026-12-31T21:00", "kind": "DAILY_9_PM", "title": "Armory", "body": "c", "channel": "d", "smallIcon": "s", "largeIcon": "l"},
        {"time": "2026-12-31T12:00", "kind": "DAILY_12_AM", "title": "Armory", "body": "a", "channel": "d", "smallIcon": "s", "largeIcon": "l"},
        {"time": "2026-12-31T12:00", "kind": "DAILY_12_AM", "title": "Armory", "body": "b", "channel": "d", "smallIcon": "s", "largeIcon": "l"},
        {"time": "2026-12-29T12:00", "kind": "DAILY_12_AM", "title": "Armory", "body": "gone", "channel": "d", "smallIcon": "s", "largeIcon": "l"}]})";
    std::ostringstream out;
    EXPECT_EQ(app::PrintNotifications(dir.path(), engine::ParseLocalDateTime("2026-12-30T13:05"), out), 0);
    EXPECT_EQ(out.str(),
              "2026-12-31 12:00 DAILY_12_AM Armory: a\n"
              "2026-12-31 12:00 DAILY_12_AM Armory: b\n"
              "2026-12-31 21:00 DAILY_9_PM Armory: c\n");
}

TEST(NotificationsListingTest, NoSchedulePrintsNothingAndADamagedOneFails) {
    const testsupport::TempDir dir;
    std::ostringstream out;
    // The folder has no notifications.json yet, which counts as an empty schedule and not as a
    // failure.
    EXPECT_EQ(app::PrintNotifications(dir.path(), std::nullopt, out), 0);
    EXPECT_EQ(out.str(), "");

    // A lone brace is incomplete JSON. The stream is not emptied between the calls, so the last
    // check covers the output of both.
    std::ofstream(dir.path() / "notifications.json") << "{";
    EXPECT_EQ(app::PrintNotifications(dir.path(), std::nullopt, out), 1);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
