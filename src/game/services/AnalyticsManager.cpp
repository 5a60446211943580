// The analytics manager: funnel checkpoints, choice events and ad events.
#include "game/services/AnalyticsManager.h"

#include <exception>
#include <utility>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/services/AnalyticsEvent.h"
#include "platform/Services.h"

namespace {

// Runs work; an exception from the analytics service ends up in the error log, not in the frame.
template <typename Work>
void Guarded(Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Exception]") + e.what());
    } catch (...) {
        // Catches whatever is thrown that does not derive from std::exception, which would
        // otherwise escape into the caller's frame.
        engine::Log::Error("[Exception]unknown exception");
    }
}

engine::PreferenceStore* Prefs() {
    // TryCurrent gives null when no runtime exists, so callers get null both then and when the
    // runtime has no store, and need a single check.
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->prefs() : nullptr;
}

}  // namespace

void AnalyticsManager::OnCreate() {
    if (instance == nullptr) {
        instance = this;
        object().MarkSurvivesLoad();
    } else if (instance != this) {
        object().Destroy();
    }
}

void AnalyticsManager::OnDestroy() {
    // A duplicate that is being destroyed must not clear the pointer to the manager that is still
    // registered.
    if (instance == this) {
        instance = nullptr;
    }
}

void AnalyticsManager::LogAdsEvent(const std::string& eventName, const std::string& placement,
                                   const std::string& error) {
    Guarded([&] {
        platform::AnalyticsService& analytics = platform::Services::Analytics();
        // Placement decides first: "home" with an empty error still sends both parameters, the
        // error as an empty string. The error matters only when placement is empty.
        if (!placement.empty()) {
            analytics.LogEvent(eventName, {{"placement", placement}, {"error", error}});
        } else if (error.empty()) {
            analytics.LogEvent(eventName, {{"placement", std::string()}});
        } else {
            analytics.LogEvent(eventName);
        }
    });
}

void AnalyticsManager::LogEventCheckPoint(const std::string& eventName, int step) {
    // Both steps share one guard. If saving throws, the event is not sent; if sending throws, the
    // new step is already stored.
    Guarded([&] {
        SaveStep(step);
        platform::Services::Analytics().LogEvent(eventName);
    });
}

int AnalyticsManager::CurrentStep() const {
    const engine::PreferenceStore* prefs = Prefs();
    // The default step stands in both for a missing store and for a key that was never written.
    return prefs != nullptr ? prefs->GetInt(kStepKey, kDefaultStep) : kDefaultStep;
}

void AnalyticsManager::SaveStep(int step) {
    engine::PreferenceStore* prefs = Prefs();
    // Without a store this only warns and returns, so LogEventCheckPoint still sends its event.
    if (prefs == nullptr) {
        engine::Log::Warning("No preference store: the tutorial step is not kept.");
        return;
    }
    prefs->SetInt(kStepKey, step);
    // Saved at once, so that the step does not depend on a later save.
    prefs->Save();
}

void AnalyticsManager::LogSelectModeEvent(const std::string& mode) {
    Guarded([&] { platform::Services::Analytics().LogEvent(AnalyticsEvent::MODE_SELECTED, {{"modes", mode}}); });
}

void AnalyticsManager::LogLevelMasterModeEvent(const std::string& gunName, const std::string& level) {
    Guarded([&] { platform::Services::Analytics().LogEvent(gunName, {{"levels", level}}); });
}

void AnalyticsManager::LogNormalGunSelectedEvent(const std::string& gunName) {
    Guarded([&] {
        platform::Services::Analytics().LogEvent(AnalyticsEvent::NORMAL_GUN_SELECTED, {{"gun_name", gunName}});
    });
}
