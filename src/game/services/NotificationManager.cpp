// The monthly calendar of local notifications.
#include "game/services/NotificationManager.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "platform/AppInfo.h"
#include "platform/Services.h"

namespace {

// Paired by index with kWeekendKinds: index 2 is 19:00 and WEEKEND_19PM. A new hour needs a kind
// at the same place, or the loop over the hours would read past the kinds.
constexpr int kWeekendHours[] = {11, 15, 19, 22};
constexpr NotiType kWeekendKinds[] = {NotiType::WEEKEND_11AM, NotiType::WEEKEND_15PM, NotiType::WEEKEND_19PM,
                                      NotiType::WEEKEND_22PM};
// Indexed by the C encoding of the weekday, where Sunday is 0 and Saturday is 6.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Asks the clock of the running runtime first, so a start time given to the run also governs the
// planning.
engine::WallClock::TimePoint NowUtc() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->wallClock().NowUtc() : engine::WallClock().NowUtc();
}

std::tm ToLocal(engine::WallClock::TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::chrono::year_month_day Date(int year, int month, int day) {
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
}

// Null both without a runtime and when the runtime has no store; callers must handle it.
engine::PreferenceStore* Prefs() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->prefs() : nullptr;
}

}  // namespace

// std::tm counts months from 0 and years from 1900, hence the additions. The fields then hold
// ordinary numbers, which ScheduleMonth turns back when it fills dateValue.
NotificationManager::NotificationManager() {
    const std::tm today = ToLocal(NowUtc());
    currentDay = today.tm_mday;
    currentMonth = today.tm_mon + 1;
    currentYear = today.tm_year + 1900;
}

// Registration happens here rather than in OnStart, so that OnStart can already tell the manager
// from a duplicate.
void NotificationManager::OnCreate() {
    if (instance == nullptr) {
        instance = this;
        object().MarkSurvivesLoad();
    } else if (instance != this) {
        object().Destroy();
    }
}

void NotificationManager::OnStart() {
    // A duplicate is only waiting for the end of the frame to be destroyed.
    if (instance != this) {
        return;
    }
    // The channels are made before I_OnInit, which may start scheduling. The flag keeps them from
    // being made twice.
    if (!isInited) {
        CreateChannels();
    }
    I_OnInit();
}

void NotificationManager::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the manager that is still
    // alive.
    if (instance == this) {
        instance = nullptr;
    }
}

platform::NotificationPlugin& NotificationManager::Plugin() const {
    return manager != nullptr ? *manager : platform::Services::Notifications();
}

// Passes one channel for each configured entry, without merging entries that share a channel ID.
// Data must be set before the first call: without it the list is empty, yet isInited is still set
// and the guarded calls do not come back here.
void NotificationManager::CreateChannels() {
    std::vector<platform::NotificationChannel> channels;
    if (data != nullptr) {
        for (const NotificationConfig::NotiData& entry : data->dataList) {
            channels.push_back({entry.channelID, entry.channelName, entry.channelDes});
        }
    }
    Plugin().Initialize(channels);
    isInited = true;
}

void NotificationManager::I_OnInit() {
    // A missing store reads as month 0 and year 0, the same as a first launch, so the month is
    // then planned at each start.
    const engine::PreferenceStore* prefs = Prefs();
    monthNoti = prefs != nullptr ? prefs->GetInt(kMonthKey, 0) : 0;
    yearNoti = prefs != nullptr ? prefs->GetInt(kYearKey, 0) : 0;

    // The month counts only within the same year: after a schedule for 11/2024, 1/2025 is due
    // through the year although 1 is less than 11. A device clock set back to an earlier month
    // does not trigger a new schedule.
    const bool isDue = (monthNoti == 0 && yearNoti == 0) || currentYear > yearNoti ||
                       (currentYear == yearNoti && currentMonth > monthNoti);
    if (isDue) {
        if (!isInited) {
            CreateChannels();
        }
        StartRoutine(ScheduleRoutine());
    }
    if (platform::Services::Centre().OpenedFromNotification()) {
        platform::Services::Centre().CancelAllDisplayed();
    }
}

void NotificationManager::ScheduleNotification() {
    if (!isInited) {
        CreateChannels();
    }
    StartRoutine(ScheduleRoutine());
}

engine::Routine NotificationManager::ScheduleRoutine() {
    // The whole month is planned in one go before the only wait, so no frame passes between
    // cancelling the old schedule and filling the new one.
    ScheduleMonth();
    co_await engine::WaitFrame{};
}

void NotificationManager::ScheduleMonth() {
    // Clears what an earlier run left pending; otherwise planning the same month again would add
    // each reminder a second time.
    Plugin().CancelAllPending();
    const int hour = ToLocal(NowUtc()).tm_hour;

    // The last day comes from the calendar, so leap years need no special case: February 2024
    // gives 29 and February 2025 gives 28.
    const unsigned lastDay = static_cast<unsigned>(std::chrono::year_month_day_last{
        std::chrono::year{currentYear},
        std::chrono::month_day_last{std::chrono::month{
            static_cast<unsigned>(currentMonth)}}}.day());
    // The month is recorded before any reminder is sent. One that is skipped or fails below does
    // not make the month due again at the next launch.
    monthNoti = currentMonth;
    yearNoti = currentYear;
    if (engine::PreferenceStore* prefs = Prefs()) {
        prefs->SetInt(kMonthKey, monthNoti);
        prefs->SetInt(kYearKey, yearNoti);
        prefs->Save();
    } else {
        engine::Log::Warning("No preference store: the month of the notification schedule is not kept.");
    }

    for (int day = currentDay; day <= static_cast<int>(lastDay); ++day) {
        const std::chrono::weekday weekday{std::chrono::sys_days{Date(currentYear, currentMonth, day)}};
        dateValue = std::tm{};
        dateValue.tm_year = currentYear - 1900;
        dateValue.tm_mon = currentMonth - 1;
        dateValue.tm_mday = day;
        dateValue.tm_wday = static_cast<int>(weekday.c_encoding());
        const bool isWeekend = weekday == std::chrono::Saturday || weekday == std::chrono::Sunday;
        if (isWeekend) {
            engine::Log::Debug(std::string("===date: ") + kDayNames[weekday.c_encoding()]);
        }
        const bool isToday = day == currentDay;

        if (!isWeekend) {
            // Only the first day looks at the hour, and the comparison is strict: at 11:59 the
            // noon reminder is still sent, at 12:00 it is not. Starting at 15:20 leaves just the
            // evening one for that day.
            const bool noonAhead = !isToday || hour < target12am;
            const bool eveningAhead = !isToday || hour < target9pm;
            if (noonAhead) {
                SendNotification(NotiType::DAILY_12_AM, FireTime(day, target12am));
            }
            if (eveningAhead) {
                SendNotification(NotiType::DAILY_9_PM, FireTime(day, target9pm));
            }
            continue;
        }
        // Weekend reminders still ahead, in the order of their hours.
        std::vector<NotiDataConfig> planned;
        // On a first day at 16:30 the hour is 16, so 11 and 15 are dropped while 19 and 22 are
        // planned; later weekend days get all four.
        for (std::size_t i = 0; i < std::size(kWeekendHours); ++i) {
            if (!isToday || hour < kWeekendHours[i]) {
                planned.emplace_back(kWeekendKinds[i], kWeekendHours[i]);
            }
        }
        for (const NotiDataConfig& reminder : planned) {
            SendNotification(reminder.type, FireTime(day, reminder.time));
        }
    }
}

// The local date and time now, moved on by the days from the first day and set to hour:00:00;
// the fraction of the second under way stays, as the device's own calendar arithmetic keeps it.
engine::WallClock::TimePoint NotificationManager::FireTime(int day, int hour) const {
    const engine::WallClock::TimePoint now = NowUtc();
    std::tm local = ToLocal(now);
    // Moves by the distance from the first day: with currentDay 28, day 30 adds 2.
    local.tm_mday += day - currentDay;
    local.tm_hour = hour;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out daylight saving for the target day. Today's flag would put reminders
    // after a clock change an hour off.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // The conversion to time_t works in whole seconds, so the fraction is taken from now and added
    // back: at 10:20:30.250, a reminder for 21 fires at 21:00:00.250.
    const auto fraction = now - std::chrono::floor<std::chrono::seconds>(now);
    return std::chrono::system_clock::from_time_t(seconds) + fraction;
}

void NotificationManager::SendNotification(NotiType notiType, engine::WallClock::TimePoint fireTime) {
    const NotificationConfig::NotiData* entry = data != nullptr ? data->FindByType(notiType) : nullptr;
    if (entry == nullptr) {
        return;
    }
    try {
        // Has to precede the pick: with no bodies, size() - 1 would wrap to the largest size and
        // the index would lie outside the vector. The exception is caught below and logged.
        if (contents.empty()) {
            throw std::out_of_range("no notification body to pick from");
        }
        // Both bounds are inclusive, hence the - 1: three bodies give an index from 0 to 2.
        std::uniform_int_distribution<std::size_t> pick(0, contents.size() - 1);
        const std::string& body = contents[pick(random_)];

        platform::NotificationPlugin& plugin = Plugin();
        std::optional<platform::Notification> notification = plugin.CreateNotification();
        if (!notification) {
            return;
        }
        notification->title = std::string(platform::AppInfo::ProductName());
        notification->body = body;
        // The group is the channel ID, not the entry's own group field. Parse refuses an empty
        // channel ID, so the fallback matters only for entries made in another way.
        notification->group = entry->channelID.empty() ? channelId : entry->channelID;
        notification->deliveryTime = fireTime;
        notification->smallIcon = entry->smallIconName;
        notification->largeIcon = entry->largeIconName;
        notification->kind = std::string(NotiTypeName(notiType));
        plugin.Schedule(*notification);
    } catch (const std::exception& e) {
        // The exception ends here, so one failed reminder costs only itself and ScheduleMonth goes
        // on with the next.
        engine::Log::Error(std::string("[Exception]") + e.what());
    } catch (...) {
        engine::Log::Error("[Exception]unknown exception");
    }
}
