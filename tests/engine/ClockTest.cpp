// Reading the local date and time the game is told to start at (--now, the notification
// schedule): real dates within what the clock can count, and nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Clock.h"

namespace {

TEST(ClockTest, ReadsRealLocalDatesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool read;
    };
    for (const Case& c : {
             Case{"2026-12-30T21:00", true},
             Case{"1970-01-02T00:00", true},
             Case{"2024-02-29T12:30", true},
             Case{"2200-12-31T23:59", true},
             Case{"2026-02-30T10:00", false},  // no such day
             Case{"2026-13-01T10:00", false},
             Case{"2026-12-30T24:00", false},
             Case{"1969-12-31T23:59", false},
             // Past 2262 the nanoseconds of the clock overflow; before the check, such a year read
             // as some other time (and the overflow itself is undefined).
             Case{"4052-12-30T21:00", false},
             Case{"9999-12-31T23:59", false},
             Case{"2201-01-01T00:00", false},
             Case{"2026-12-30 21:00", false},
             Case{"2026-12-30T21:00Z", false},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::ParseLocalDateTime(c.text).has_value(), c.read);
    }
}

TEST(ClockTest, TheLatestDateLeavesRoomForWhatTheGameAddsToIt) {
    const auto latest = engine::ParseLocalDateTime("2200-12-31T23:59");
    ASSERT_TRUE(latest.has_value());
    const auto roomLeft = engine::WallClock::TimePoint::max() - *latest;
    EXPECT_GT(std::chrono::duration_cast<std::chrono::hours>(roomLeft).count(), 24 * 365 * 50);
}

}  // namespace
