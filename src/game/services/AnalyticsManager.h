// The one door through which gameplay and menus report usage to the analytics service: the
// tutorial funnel (whose progress lives in the preference key "step"), the choice of mode and
// range level, and the ad events forwarded by the ads manager. Analytics never breaks play: any
// exception from the service is written to the error log and swallowed.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

class AnalyticsManager : public engine::Component {
public:
    // The funnel's step before the player has done anything.
    static constexpr int kDefaultStep = 2;
    static constexpr std::string_view kStepKey = "step";

    // The one manager: the first one created registers itself and survives scene loads; a later
    // one destroys its own object. Null before the first and after the registered one is gone.
    static inline AnalyticsManager* instance = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    // "placement" and "error" when placement is given; only an empty "placement" when neither
    // is; no parameters at all when only the error is.
    void LogAdsEvent(const std::string& eventName, const std::string& placement, const std::string& error);
    // Stores step as the funnel's next step and saves before the event goes out, so a crash
    // during the SDK call never reports the same checkpoint twice.
    void LogEventCheckPoint(const std::string& eventName, int step);
    [[nodiscard]] int CurrentStep() const;
    void SaveStep(int step);
    void LogSelectModeEvent(const std::string& mode);
    // gunName is the whole event name ("master_AK47"), level the 1-based level as text.
    void LogLevelMasterModeEvent(const std::string& gunName, const std::string& level);
    void LogNormalGunSelectedEvent(const std::string& gunName);
};
