// Fills the device's local-notification schedule for the rest of the calendar month, once a
// month: two reminders every weekday (12:00 and 21:00) and four every Saturday and Sunday (11:00,
// 15:00, 19:00, 22:00), titled with the product name and carrying a body picked at random. The
// month and year of the last schedule live in the preference keys "monthNoti" and "YeahNoti",
// so later launches in the same month leave the schedule alone. Dates and hours come from the
// runtime's wall clock in local time, so a run started with --now plans the same month every time.
#pragma once

#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "game/services/NotiDataConfig.h"
#include "game/services/NotiType.h"
#include "game/services/NotificationConfig.h"
#include "platform/NotificationPlugin.h"

class NotificationManager : public engine::Component {
public:
    static constexpr std::string_view kMonthKey = "monthNoti";
    static constexpr std::string_view kYearKey = "YeahNoti";

    // The one manager: the first one created registers itself and survives scene loads; a later
    // one destroys its own object.
    static inline NotificationManager* instance = nullptr;

    // Today's local date from the runtime's wall clock (the machine's when there is no runtime).
    NotificationManager();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Decides whether this month still needs a schedule and starts it; clears the displayed
    // notifications when the game was opened from one.
    void I_OnInit();
    // Makes the channels if needed and schedules the rest of the month unconditionally.
    void ScheduleNotification();
    // Schedules one notification of a kind at a local time; a kind without configuration is
    // skipped, and so is a notification the plugin fails on (logged).
    void SendNotification(NotiType notiType, engine::WallClock::TimePoint fireTime);

    // The stream bodies are picked from.
    void SeedRandom(std::uint64_t seed) { random_.seed(static_cast<std::mt19937::result_type>(seed)); }

    // Set in the scene.
    const NotificationConfig* data = nullptr;
    std::vector<std::string> contents;  // the notification bodies
    // The plugin that schedules and cancels; the installed platform service when unset.
    platform::NotificationPlugin* manager = nullptr;

    bool isInited = false;                      // channels made
    std::string channelId = "default_channel";  // group of an entry without a channel id
    int monthNoti = 0;                          // month (1-12) of the last schedule
    int yearNoti = 0;
    int target12am = 12;  // hours of the two weekday reminders
    int target9pm = 21;
    int currentDay = 0;  // the schedule's first day, from the local date when made
    int currentMonth = 0;
    int currentYear = 0;
    std::tm dateValue{};  // the day being planned

private:
    void CreateChannels();
    engine::Routine ScheduleRoutine();
    void ScheduleMonth();
    [[nodiscard]] platform::NotificationPlugin& Plugin() const;
    [[nodiscard]] engine::WallClock::TimePoint FireTime(int day, int hour) const;

    std::mt19937 random_{std::random_device{}()};
};
