// The kinds of local notification. The numbers are what content/notifications.json stores;
// only the two weekday and four weekend reminders are scheduled by the monthly calendar.
#pragma once

#include <optional>
#include <string_view>

enum class NotiType : int {
    NONE = 0,
    DAILY_12_AM = 1,  // weekday reminder at 12:00 (noon)
    DAILY_9_PM = 2,   // weekday reminder at 21:00
    DAILY_RW_AVAILABLE_12 = 3,
    DAILY_RW_AVAILABLE_9 = 4,
    OFFLINE_3_DAY = 5,
    STAGE_REQUIRE_12 = 6,
    STAGE_REQUIRE_9 = 7,
    WEEKEND_11AM = 8,
    WEEKEND_15PM = 9,
    WEEKEND_19PM = 10,
    WEEKEND_22PM = 11,
};

inline constexpr int kNotiTypeCount = 12;

// The enumerator's name, "DAILY_9_PM"; empty for a number that is not one.
[[nodiscard]] constexpr std::string_view NotiTypeName(NotiType type) {
    constexpr std::string_view kNames[kNotiTypeCount] = {
        "NONE",          "DAILY_12_AM",      "DAILY_9_PM",      "DAILY_RW_AVAILABLE_12", "DAILY_RW_AVAILABLE_9",
        "OFFLINE_3_DAY", "STAGE_REQUIRE_12", "STAGE_REQUIRE_9", "WEEKEND_11AM",          "WEEKEND_15PM",
        "WEEKEND_19PM",  "WEEKEND_22PM"};
    const int value = static_cast<int>(type);
    return value >= 0 && value < kNotiTypeCount ? kNames[value] : std::string_view();
}

// The kind stored as value, or none when no kind has that number.
[[nodiscard]] constexpr std::optional<NotiType> NotiTypeFromValue(long long value) {
    if (value < 0 || value >= kNotiTypeCount) {
        return std::nullopt;
    }
    return static_cast<NotiType>(value);
}
