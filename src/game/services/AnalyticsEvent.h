// Names of the analytics events that more than one place in the game sends.
#pragma once

#include <string_view>

struct AnalyticsEvent {
    static constexpr std::string_view NORMAL_GUN_SELECTED = "normal_gun_selected";
    static constexpr std::string_view MODE_SELECTED = "mode_selected";
};
