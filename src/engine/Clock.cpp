// Step clocks and the wall clock.
#include "engine/Clock.h"

#include <cstdio>

namespace engine {

// Each call moves last_ up to now, so two callers sharing one object would split the elapsed time
// between them.
double RealStepClock::Advance() {
    const auto now = std::chrono::steady_clock::now();
    double dt = 0.0;
    if (last_) {
        dt = std::chrono::duration<double>(now - *last_).count();
    }
    last_ = now;
    return dt;
}

WallClock::TimePoint WallClock::NowUtc() const {
    if (!virtual_) {
        // A shifted clock adds steady time to start_, so changing the system's time later does not
        // move it; an unshifted real clock follows such a change.
        if (shifted_) {
            return start_ +
                   std::chrono::duration_cast<TimePoint::duration>(std::chrono::steady_clock::now() - steadyStart_);
        }
        return std::chrono::system_clock::now();
    }
    // Whole microseconds from the integer step count: no accumulated rounding.
    const std::int64_t micros = steps_ * numerator_ * 1'000'000 / denominator_;
    // With steps of 1/60 s, one step gives 16666 microseconds but three give 50000, not 3 * 16666
    // = 49998: the truncation is redone from the full count and never adds up.
    return start_ + std::chrono::duration_cast<TimePoint::duration>(std::chrono::microseconds(micros));
}

std::tm WallClock::LocalNow() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(NowUtc());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::tm WallClock::UtcNow() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(NowUtc());
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

double WallClock::Seconds() const {
    if (virtual_) {
        return static_cast<double>(steps_ * numerator_) / static_cast<double>(denominator_);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - steadyStart_).count();
}

void WallClock::Step(std::int64_t numerator, std::int64_t denominator) {
    // A real clock takes its time from the machine, so a step sent to it is dropped and callers
    // need not check the kind first.
    if (!virtual_) {
        return;
    }
    numerator_ = numerator;
    denominator_ = denominator;
    ++steps_;
}

std::optional<WallClock::TimePoint> ParseLocalDateTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char tail = 0;
    const std::string s(text);
    // A good value such as 2026-12-30T21:00 has exactly 16 characters and fills five fields. The
    // sixth, %c, catches leftovers: 2026-1-30T21:00x is also 16 long but yields 6.
    if (s.size() != 16 ||
        std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &year, &month, &day, &hour, &minute, &tail) != 5) {
        return std::nullopt;
    }
    // %2d also takes a single digit and skips spaces, so 2026-1-30T 21:00 passes the test above;
    // here s[7] is '3' and it is refused.
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':') {
        return std::nullopt;
    }
    // The clock counts nanoseconds in 64 bits, which end in 2262; what the game adds to a start
    // (a month of notifications, the run itself) must fit behind it too.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || year < 1970 ||
        year > kLatestYear) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // -1 makes mktime work out from the time zone whether summer time applies on that date.
    tm.tm_isdst = -1;
    // mktime rewrites the fields it is given: 2026-02-31 goes in as tm_mon 1, tm_mday 31 and comes
    // back as tm_mon 2, tm_mday 3, which the test below notices.
    std::tm check = tm;
    const std::time_t t = std::mktime(&check);
    // mktime normalises 31 February into March: such a date is not a date.
    if (t == -1 || check.tm_mday != day || check.tm_mon != month - 1) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(t);
}

std::string FormatLocalDateTime(WallClock::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

std::string FormatUtcTimestamp(WallClock::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    // The Z is literal text and holds only because gmtime_r filled the fields.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace engine
