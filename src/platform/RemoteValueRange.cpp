// The ranges of the remote tuning keys.
#include "platform/RemoteValueRange.h"

#include <array>
#include <sstream>

namespace platform {

namespace {

// Keeps the allowed range of each tuning key in a constant table, finds a key by exact match and
// formats ranges and values for the log.
constexpr double kDay = 86400.0;  // seconds

constexpr std::array<RemoteValueRange, 8> kRanges = {{
    {"appOpenAds", 0.0, 1.0},
    {"time_load_startapp", 1.0, 30.0},      // seconds of the loading hold
    {"ads_interval_android", 0.0, 3600.0},  // seconds between full-screen ads
    {"android_banner_on", 0.0, 1.0},
    {"android_mrec_on", 0.0, 1.0},
    {"m_AoaTimeBetweenStep", 0.0, kDay},
    {"m_AoaPauseTimeNeedToShowAds", 0.0, kDay},
    {"m_AoaTimeNeedToChangeFlag", 0.0, kDay},
}};

}  // namespace

// The result points into the static table, so it stays valid and must not be freed.
const RemoteValueRange* RemoteValueRange::Find(std::string_view key) {
    for (const RemoteValueRange& range : kRanges) {
        if (range.key == key) {
            return &range;
        }
    }
    return nullptr;
}

std::string RemoteValueRange::Describe() const { return "from " + Format(min) + " to " + Format(max); }

std::string RemoteValueRange::Format(double value) {
    std::ostringstream text;
    // The default six digits would print 2147483647 as 2.14748e+09; fifteen show it whole and
    // still print 12.9 without rounding noise.
    text.precision(15);
    text << value;
    return text.str();
}

}  // namespace platform
