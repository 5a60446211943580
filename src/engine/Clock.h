// The clocks a frame reads. Game time is scaled by `timeScale`; real time is not. Both stand
// still while the game is in the background. The virtual clock steps by a fixed 1/60 s and
// derives every value from an integer step count, so headless runs never drift.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TimeState {
    double time = 0.0;               // game seconds since start
    float deltaTime = 0.0f;          // game seconds of this frame
    double unscaledTime = 0.0;       // real seconds the game has run in the foreground
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
};

// Where the runtime takes the length of each step from.
class StepClock {
public:
    virtual ~StepClock() = default;
    // Seconds that passed since the previous call (the first call returns 0).
    [[nodiscard]] virtual double Advance() = 0;
    [[nodiscard]] virtual bool IsVirtual() const = 0;
};

// Fixed 1/60 s steps.
class VirtualStepClock final : public StepClock {
public:
    static constexpr std::int64_t kStepsPerSecond = 60;
    [[nodiscard]] double Advance() override { return 1.0 / static_cast<double>(kStepsPerSecond); }
    [[nodiscard]] bool IsVirtual() const override { return true; }
};

// The machine's monotonic clock.
class RealStepClock final : public StepClock {
public:
    [[nodiscard]] double Advance() override;
    [[nodiscard]] bool IsVirtual() const override { return false; }

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// Calendar time for the game: UTC and local. Virtual wall clocks start at a given moment and
// advance one step every step, in the background too.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    WallClock() = default;
    // A virtual wall clock starting at `start`.
    explicit WallClock(TimePoint start) : virtual_(true), start_(start) {}
    // A real wall clock that reads `start` now and runs on from there at the machine's pace.
    [[nodiscard]] static WallClock RealFrom(TimePoint start) {
        WallClock clock;
        clock.start_ = start;
        clock.shifted_ = true;
        return clock;
    }

    [[nodiscard]] TimePoint NowUtc() const;
    // Broken-down local time (the TZ of the process).
    [[nodiscard]] std::tm LocalNow() const;
    [[nodiscard]] std::tm UtcNow() const;
    // Seconds since the clock was made: what platform deadlines are measured against.
    [[nodiscard]] double Seconds() const;
    [[nodiscard]] bool IsVirtual() const { return virtual_; }
    // Virtual clocks only: one more step of the given length.
    void Step(std::int64_t numerator, std::int64_t denominator);

private:
    bool virtual_ = false;
    bool shifted_ = false;  // real, but starting at start_ rather than the machine's time
    TimePoint start_ = std::chrono::system_clock::now();
    std::chrono::steady_clock::time_point steadyStart_ = std::chrono::steady_clock::now();
    std::int64_t steps_ = 0;  // virtual: elapsed time is steps_ * numerator_ / denominator_
    std::int64_t numerator_ = 1;
    std::int64_t denominator_ = 60;
};

// The last year ParseLocalDateTime takes.
inline constexpr int kLatestYear = 2200;

// Parses "YYYY-MM-DDTHH:MM" as local time (the process's TZ), from 1970 to kLatestYear. Empty on
// a malformed value, a date that does not exist or a year outside that range.
[[nodiscard]] std::optional<WallClock::TimePoint> ParseLocalDateTime(std::string_view text);
// "2026-12-30 21:00" in local time.
[[nodiscard]] std::string FormatLocalDateTime(WallClock::TimePoint t);
// "2026-12-30T21:00:05Z".
[[nodiscard]] std::string FormatUtcTimestamp(WallClock::TimePoint t);

}  // namespace engine
