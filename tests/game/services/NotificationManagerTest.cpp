// The monthly calendar: which reminders a launch leaves pending, and when it leaves the
// schedule alone.
#include "game/services/NotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/services/NotificationTestRig.h"

namespace {

using testsupport::NotificationTestRig;

// One launch and what it must leave behind: the pending slots in the order they were scheduled,
// written as date, time and kind, and the month and year stored as planned. An empty slot list is
// a valid expectation.
struct CalendarCase {
    const char* name;
    const char* now;
    std::vector<std::string> pending;
    int month;
    int year;
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// CalendarCase. Failures then name the case and its launch time.
void PrintTo(const CalendarCase& c, std::ostream* os) { *os << c.name << " at " << c.now; }

class NotificationCalendarTest : public testing::TestWithParam<CalendarCase> {};

TEST_P(NotificationCalendarTest, FirstLaunchPlansTheRestOfTheMonth) {
    const CalendarCase& c = GetParam();
    NotificationTestRig rig;
    // Something left pending from before goes: the month is planned afresh.
    rig.fake.pending.push_back(platform::Notification{});

    rig.Launch(c.now);

    // The old schedule is cancelled once for the whole plan, not once per slot, and the entry put
    // in above must be missing from the slots below.
    EXPECT_EQ(rig.fake.pendingCancels, 1);
    EXPECT_EQ(rig.PendingSlots(), c.pending);
    // A later launch goes by these two values to tell whether its month is already planned. The
    // keys are spelled out as they are stored, "YeahNoti" included, so renaming one in the manager
    // fails here.
    EXPECT_EQ(rig.store->GetInt("monthNoti"), c.month);
    EXPECT_EQ(rig.store->GetInt("YeahNoti"), c.year);
}

// Weekdays have slots at 12:00 and 21:00, weekend days at 11:00, 15:00, 19:00 and 22:00, and today
// keeps only those still ahead. A launch at exactly 21:00 no longer gets the 21:00 slot. The case
// names become parts of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Launches, NotificationCalendarTest,
    testing::Values(
        // Wednesday the 30th of a 31-day month, past noon: the evening today, both tomorrow.
        CalendarCase{"WednesdayAfternoonNearMonthEnd",
                     "2026-12-30T13:05",
                     {"2026-12-30 21:00 DAILY_9_PM", "2026-12-31 12:00 DAILY_12_AM", "2026-12-31 21:00 DAILY_9_PM"},
                     12,
                     2026},
        // Saturday 16:30: the two weekend slots still ahead today, all four on Sunday.
        CalendarCase{"SaturdayAfternoon",
                     "2026-12-26T16:30",
                     {"2026-12-26 19:00 WEEKEND_19PM", "2026-12-26 22:00 WEEKEND_22PM", "2026-12-27 11:00 WEEKEND_11AM",
                      "2026-12-27 15:00 WEEKEND_15PM", "2026-12-27 19:00 WEEKEND_19PM", "2026-12-27 22:00 WEEKEND_22PM",
                      "2026-12-28 12:00 DAILY_12_AM", "2026-12-28 21:00 DAILY_9_PM", "2026-12-29 12:00 DAILY_12_AM",
                      "2026-12-29 21:00 DAILY_9_PM", "2026-12-30 12:00 DAILY_12_AM", "2026-12-30 21:00 DAILY_9_PM",
                      "2026-12-31 12:00 DAILY_12_AM", "2026-12-31 21:00 DAILY_9_PM"},
                     12,
                     2026},
        // Sunday the 31st at 23:00: nothing is left, yet the month counts as planned.
        CalendarCase{"SundayNightOnTheLastDay", "2027-01-31T23:00", {}, 1, 2027},
        // A weekday morning plans both of today's reminders; February 2028 has 29 days.
        CalendarCase{"LeapFebruaryMorning",
                     "2028-02-28T09:59",
                     {"2028-02-28 12:00 DAILY_12_AM", "2028-02-28 21:00 DAILY_9_PM", "2028-02-29 12:00 DAILY_12_AM",
                      "2028-02-29 21:00 DAILY_9_PM"},
                     2,
                     2028},
        // A weekday late at night skips today.
        CalendarCase{"WeekdayLateNight",
                     "2026-12-30T21:00",
                     {"2026-12-31 12:00 DAILY_12_AM", "2026-12-31 21:00 DAILY_9_PM"},
                     12,
                     2026}),
    [](const testing::TestParamInfo<CalendarCase>& param) { return std::string(param.param.name); });

TEST(NotificationManagerTest, EachNotificationCarriesTheProductNameABodyItsChannelAndIcons) {
    NotificationTestRig rig;
    // With a single body to draw from, the text of every notification is known in advance.
    rig.contents = {"Time to shoot!"};
    rig.Launch("2026-12-26T21:30");

    // At 21:30 on a Saturday only the 22:00 slot is left today, so the first notification is a
    // weekend one and the last, on Thursday the 31st, a daily one. The group checks below depend
    // on that, and front and back need a list that is not empty.
    ASSERT_EQ(rig.PendingSlots(),
              (std::vector<std::string>{
                  "2026-12-26 22:00 WEEKEND_22PM", "2026-12-27 11:00 WEEKEND_11AM", "2026-12-27 15:00 WEEKEND_15PM",
                  "2026-12-27 19:00 WEEKEND_19PM", "2026-12-27 22:00 WEEKEND_22PM", "2026-12-28 12:00 DAILY_12_AM",
                  "2026-12-28 21:00 DAILY_9_PM", "2026-12-29 12:00 DAILY_12_AM", "2026-12-29 21:00 DAILY_9_PM",
                  "2026-12-30 12:00 DAILY_12_AM", "2026-12-30 21:00 DAILY_9_PM", "2026-12-31 12:00 DAILY_12_AM",
                  "2026-12-31 21:00 DAILY_9_PM"}));
    const platform::Notification& first = rig.fake.pending.front();
    EXPECT_EQ(first.title, "Armory");
    EXPECT_EQ(first.body, "Time to shoot!");
    EXPECT_EQ(first.group, "weekend");
    EXPECT_EQ(first.smallIcon, "small");
    EXPECT_EQ(first.largeIcon, "large_weekend");
    EXPECT_FALSE(first.badgeNumber.has_value());
    EXPECT_EQ(rig.fake.pending.back().group, "daily");
    // One channel per configuration entry, made once.
    EXPECT_EQ(rig.fake.initializeCalls, 1);
    // Every entry gets a channel, whether or not this launch schedules anything of its kind.
    EXPECT_EQ(rig.fake.channels.size(), rig.config.dataList.size());
    EXPECT_EQ(rig.fake.channels.front().id, "daily");
    // Weekend days are noted on the debug level with their day of the week; a schedule made
    // without trouble writes no error line.
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Debug, "===date: Saturday"));
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Debug, "===date: Sunday"));
    EXPECT_FALSE(rig.log->Contains(engine::LogLevel::Error, ""));
}

TEST(NotificationManagerTest, BodiesAreDrawnFromTheWholeList) {
    NotificationTestRig rig;
    rig.contents = {"one", "two", "three"};
    // Launching on the morning of the 1st gives the most draws: 23 weekdays with two slots and 8
    // weekend days with four make 78. Missing one of three bodies in that many random draws is
    // practically impossible.
    rig.Launch("2026-12-01T08:00");

    std::vector<std::string> seen;
    for (const platform::Notification& notification : rig.fake.pending) {
        if (std::find(seen.begin(), seen.end(), notification.body) == seen.end()) {
            seen.push_back(notification.body);
        }
    }
    // The order of first appearance is random, so the distinct bodies are sorted, which puts
    // "three" before "two".
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "three", "two"}));
}

TEST(NotificationManagerTest, ALaterLaunchInTheSameMonthLeavesTheScheduleAlone) {
    NotificationTestRig rig;
    rig.Launch("2026-12-30T13:05");
    const std::vector<std::string> planned = rig.PendingSlots();
    // The three are the evening of the 30th and both slots of the 31st.
    ASSERT_EQ(planned.size(), 3u);

    // The rig keeps its store and its fake plugin between launches, so this one finds December
    // 2026 noted as planned.
    rig.Launch("2026-12-31T09:00");

    EXPECT_EQ(rig.fake.pendingCancels, 1);  // only the first launch's
    EXPECT_EQ(rig.PendingSlots(), planned);
    // The manager's own fields must hold the planned month and year even though this launch
    // scheduled nothing.
    EXPECT_EQ(rig.manager->monthNoti, 12);
    EXPECT_EQ(rig.manager->yearNoti, 2026);
}

TEST(NotificationManagerTest, JanuaryAfterADecemberSchedulePlansTheNewMonth) {
    NotificationTestRig rig;
    rig.Launch("2026-12-30T13:05");

    // The stored month goes from 12 down to 1, so a check for a larger month number would miss the
    // change. At 22:00 on Monday the 4th both daily slots have passed, and the plan starts on the
    // 5th.
    rig.Launch("2027-01-04T22:00");

    EXPECT_EQ(rig.fake.pendingCancels, 2);
    ASSERT_FALSE(rig.fake.pending.empty());
    EXPECT_EQ(rig.PendingSlots().front(), "2027-01-05 12:00 DAILY_12_AM");
    // The 31st is a Sunday, so the month ends with the latest weekend slot.
    EXPECT_EQ(rig.PendingSlots().back(), "2027-01-31 22:00 WEEKEND_22PM");
    EXPECT_EQ(rig.store->GetInt("monthNoti"), 1);
    EXPECT_EQ(rig.store->GetInt("YeahNoti"), 2027);
}

TEST(NotificationManagerTest, OpeningFromANotificationClearsTheDisplayedOnesInEveryCase) {
    NotificationTestRig rig;
    rig.Launch("2026-12-30T13:05");
    // A launch that did not come from a notification leaves the displayed ones alone.
    EXPECT_EQ(rig.fake.displayedCancels, 0);

    rig.fake.openedFrom = platform::NotificationIntent{"DAILY_9_PM", "Armory", "Time to shoot!"};
    rig.Launch("2026-12-30T21:01");  // same month: no schedule, still cleared
    EXPECT_EQ(rig.fake.displayedCancels, 1);
    // Clearing what is displayed must not touch the reminders still pending; the one cancel is
    // that of the first launch.
    EXPECT_EQ(rig.fake.pendingCancels, 1);
}

TEST(NotificationManagerTest, SlotsThePluginFailsOnAreSkippedAndTheMonthStillCounts) {
    // Each flag turns on one way for a slot to fail. A null error line means that the log is not
    // checked for that case.
    struct Failure {
        const char* name;
        bool createReturnsNone;
        bool noContents;
        bool scheduleThrows;
        const char* errorLine;  // expected in the error log, when any
    };
    // Each failure gets a fresh rig below, so neither its switches nor the stored month carry over
    // to the next.
    for (const Failure& failure : {Failure{"no notification object", true, false, false, nullptr},
                                   Failure{"no bodies", false, true, false, "[Exception]"},
                                   Failure{"the plugin throws", false, false, true, "[Exception]plugin broke"}}) {
        SCOPED_TRACE(failure.name);
        NotificationTestRig rig;
        rig.fake.createReturnsNone = failure.createReturnsNone;
        if (failure.noContents) {
            rig.contents.clear();
        }
        if (failure.scheduleThrows) {
            rig.fake.scheduleThrows = "plugin broke";
        }
        rig.Launch("2026-12-30T13:05");

        EXPECT_TRUE(rig.fake.pending.empty());
        // The month is stored although no slot was scheduled, so another launch in December would
        // not try again.
        EXPECT_EQ(rig.store->GetInt("monthNoti"), 12);
        if (failure.errorLine != nullptr) {
            EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, failure.errorLine));
        }
    }
}

TEST(NotificationManagerTest, AKindWithoutConfigurationIsNotScheduledAndAnEmptyChannelUsesTheDefault) {
    NotificationTestRig rig;
    // Both changes to the configuration are made before the launch, which builds its channels and
    // its plan from it.
    std::erase_if(rig.config.dataList, [](const auto& entry) { return entry.notiType == NotiType::DAILY_12_AM; });
    for (auto& entry : rig.config.dataList) {
        entry.channelID.clear();
    }
    rig.Launch("2026-12-30T10:00");

    // A launch at 10:00 would normally plan four slots over these two days. The two at noon are
    // dropped and not replaced by another kind.
    EXPECT_EQ(rig.PendingSlots(),
              (std::vector<std::string>{"2026-12-30 21:00 DAILY_9_PM", "2026-12-31 21:00 DAILY_9_PM"}));
    EXPECT_EQ(rig.fake.pending.front().group, "default_channel");
}

TEST(NotificationManagerTest, ASecondManagerDestroysItselfAndSchedulesNothing) {
    NotificationTestRig rig;
    NotificationManager& first = rig.Launch("2026-12-30T13:05");
    {
        const engine::BuildScope build(rig.rt->scene());
        auto& duplicate = rig.rt->scene().CreateObject("NotificationManager").AddComponent<NotificationManager>();
        // The duplicate is given a full configuration and bodies before the scope closes, so
        // missing data cannot be the reason that it plans nothing.
        duplicate.data = &rig.config;
        duplicate.contents = rig.contents;
    }
    // Without the stored month and year any manager that ran would plan again, so a duplicate that
    // failed to stand down would raise the cancel count to 2.
    rig.store->DeleteKey("monthNoti");
    rig.store->DeleteKey("YeahNoti");
    rig.rt->RunFrames(2);

    EXPECT_EQ(NotificationManager::instance, &first);
    EXPECT_EQ(rig.fake.pendingCancels, 1);
    EXPECT_EQ(rig.fake.initializeCalls, 1);
}

TEST(NotificationManagerTest, ScheduleNotificationPlansTheMonthEvenWhenItWasDone) {
    NotificationTestRig rig;
    NotificationManager& manager = rig.Launch("2026-12-30T13:05");
    // The list is emptied directly in the fake, so the slots counted below can only come from the
    // call that follows.
    rig.fake.pending.clear();

    // Called directly, it skips the check for an already planned month that a launch makes.
    manager.ScheduleNotification();

    EXPECT_EQ(rig.PendingSlots().size(), 3u);
    // Planning again reuses the channels made at launch and does not initialise the plugin a
    // second time.
    EXPECT_EQ(rig.fake.initializeCalls, 1);
}

}  // namespace
