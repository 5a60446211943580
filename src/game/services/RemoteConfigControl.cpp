// The remote tuning keys: defaults, persisted copies, fetch and apply.
#include "game/services/RemoteConfigControl.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "platform/RemoteValueRange.h"
#include "platform/Services.h"

namespace {

// Carries five integer settings from the preference store to the remote configuration service and
// back: stored copies fill the fields, the fields become the service's defaults, and a successful
// fetch overwrites, saves and announces them. Numbers from either side pass through AcceptedValue
// before they reach a field. The kIntKeys table drives loading, defaults, applying and saving,
// while the three app-open timings go straight to the listeners and are not stored.
// InitializeFirebase has to run before fetched values are applied, because it overwrites the
// fields. Without a runtime there is no store, and the values then last for this run only.
engine::PreferenceStore* Prefs() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->prefs() : nullptr;
}

// The value of a tuning key when it is a number within the key's range; otherwise none, with a
// warning that says what is kept instead. A value out of range is as unusable as one that is
// not a number: a loading hold of 2147483647 s would keep every later launch on the loading
// screen, a negative interval would turn the pacing off.
std::optional<double> AcceptedValue(std::string_view key, std::optional<double> value, const std::string& kept) {
    // A key without a registered range only has to be finite. For a key that has one, Contains is
    // asked only after the finite test, so it does not see NaN or infinity.
    const platform::RemoteValueRange* range = platform::RemoteValueRange::Find(key);
    if (value && std::isfinite(*value) && (range == nullptr || range->Contains(*value))) {
        return value;
    }
    std::string line = "Remote value \"" + std::string(key) + "\" is " +
                       (value ? platform::RemoteValueRange::Format(*value) : std::string("nothing")) + ", not a number";
    if (range != nullptr) {
        line += ' ';
        line += range->Describe();
    }
    engine::Log::Warning(line + "; keeping " + kept + ".");
    return std::nullopt;
}

}  // namespace

// The defaults here repeat the field initialisers in the header and must stay equal to them: the
// initialisers count until InitializeFirebase runs, these afterwards when no usable copy exists. A
// new integer key needs a row here to be loaded, offered as a default, applied and saved.
const std::array<RemoteConfigControl::IntKey, 5> RemoteConfigControl::kIntKeys = {{
    {kAppOpenAds, &RemoteConfigControl::appOpenAds, 1},
    {kTimeLoadStartapp, &RemoteConfigControl::time_load_startapp, 6},
    {kAdsIntervalAndroid, &RemoteConfigControl::ads_interval_android, 25},
    {kAndroidBannerOn, &RemoteConfigControl::android_banner_on, 1},
    {kAndroidMrecOn, &RemoteConfigControl::android_mrec_on, 1},
}};

std::vector<RemoteConfigControl::Listener*>& RemoteConfigControl::Listeners() {
    // Built on first use, so a manager can subscribe before this component, or any other static of
    // this file, exists.
    static std::vector<Listener*> listeners;
    return listeners;
}

// Keeps the listener's address, so the Subscription must be gone by the time the listener is
// destroyed. There is no duplicate check: a listener subscribed twice is told twice, and each
// Subscription removes one of its entries.
RemoteConfigControl::Subscription RemoteConfigControl::Subscribe(Listener& listener) {
    Listeners().push_back(&listener);
    return Subscription(listener);
}

RemoteConfigControl::Subscription& RemoteConfigControl::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The old registration is dropped first; overwriting the pointer alone would leave its
        // entry in the list with nobody to remove it. The self-assignment test keeps this call
        // from signing off the very listener being moved.
        Reset();
        listener_ = other.listener_;
        other.listener_ = nullptr;
    }
    return *this;
}

void RemoteConfigControl::Subscription::Reset() {
    if (listener_ == nullptr) {
        return;
    }
    std::vector<Listener*>& listeners = Listeners();
    if (const auto it = std::find(listeners.begin(), listeners.end(), listener_); it != listeners.end()) {
        listeners.erase(it);
    }
    // A null pointer marks the registration as gone, so a later Reset or the destructor does
    // nothing and cannot remove an entry that belongs to another Subscription.
    listener_ = nullptr;
}

template <typename Fn>
void RemoteConfigControl::Broadcast(Fn fn) {
    // A listener may sign off (or another sign on) while it is being told.
    const std::vector<Listener*> snapshot = Listeners();
    for (Listener* listener : snapshot) {
        const std::vector<Listener*>& current = Listeners();
        // With listeners A, B and C, if A signs B off during its call, B is still in the snapshot
        // but not in the current list and is skipped. A listener that A adds waits for the next
        // broadcast.
        if (std::find(current.begin(), current.end(), listener) != current.end()) {
            fn(*listener);
        }
    }
}

void RemoteConfigControl::OnCreate() {
    instance = this;
    // Read by the loading scene, the ad managers and the app-open manager for the whole run.
    object().MarkSurvivesLoad();
}

void RemoteConfigControl::OnDestroy() {
    // When a newer component has already taken over the pointer, destroying the older one must not
    // clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

void RemoteConfigControl::InitializeFirebase() {
    if (const engine::PreferenceStore* prefs = Prefs(); prefs != nullptr) {
        // A copy an earlier build saved out of range is not used: the default is.
        for (const IntKey& key : kIntKeys) {
            // A double holds every int exactly, so the cast back below returns the stored number
            // unchanged. A missing key reads as its default; a stored ads_interval_android that
            // its range rejects becomes 25.
            const double copy = prefs->GetInt(key.key, key.defaultValue);
            this->*key.field = AcceptedValue(key.key, copy, "the default " + std::to_string(key.defaultValue))
                                   ? static_cast<int>(copy)
                                   : key.defaultValue;
        }
    } else {
        engine::Log::Warning("No preference store: the remote values of the last run are not read.");
    }
    persistedCopiesLoaded_ = true;

    platform::RemoteDefaults defaults;
    // The fields were filled just above, so the service gets the last run's values as defaults
    // rather than the built-in ones. Doing this before the loading would hand over the initial
    // values.
    for (const IntKey& key : kIntKeys) {
        defaults.emplace(std::string(key.key), static_cast<double>(this->*key.field));
    }
    platform::Services::RemoteConfig().SetDefaults(defaults);
    engine::Log::Debug("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    engine::Log::Debug("Fetching data...");
    // The answer may come after this component is gone, so the callback holds a Ref and tests it
    // before using it.
    platform::Services::RemoteConfig().FetchAsync(
        0.0, [self = engine::Ref<RemoteConfigControl>(this)](platform::FetchOutcome outcome) {
            if (self) {
                self->FetchComplete(outcome);
            }
        });
}

void RemoteConfigControl::FetchComplete(platform::FetchOutcome outcome) {
    switch (outcome) {
        case platform::FetchOutcome::Canceled:
            engine::Log::Debug("Fetch canceled.");
            break;
        case platform::FetchOutcome::Faulted:
            engine::Log::Debug("Fetch encountered an error.");
            break;
        case platform::FetchOutcome::Completed:
            engine::Log::Debug("Fetch completed successfully!");
            break;
    }

    // The outcome above is only logged. Whether values are applied depends on the status the
    // service reports here, and only Success leads to activation and RefrectProperties.
    platform::RemoteConfigService& service = platform::Services::RemoteConfig();
    const platform::FetchInfo info = service.Info();
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Pending:
            engine::Log::Debug("Latest Fetch call still pending.");
            break;
        case platform::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled) {
                engine::Log::Debug("Fetch throttled until " + engine::FormatUtcTimestamp(info.throttledEndTime));
            } else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error) {
                engine::Log::Debug("Fetch failed for unknown reason");
            }
            break;
        case platform::LastFetchStatus::Success:
            // Activation takes effect at once: the values are read right after asking for it.
            service.Activate();
            engine::Log::Debug("Remote data loaded and ready (last fetch time " +
                               engine::FormatUtcTimestamp(info.fetchTime) + ").");
            RefrectProperties();
            break;
    }
}

void RemoteConfigControl::RefrectProperties() {
    const platform::RemoteConfigService& service = platform::Services::RemoteConfig();

    for (const IntKey& key : kIntKeys) {
        if (const std::optional<double> value =
                AcceptedValue(key.key, service.GetDouble(key.key), std::to_string(this->*key.field))) {
            // The range check sees the full number and the fraction is dropped afterwards, so 25.9
            // is stored as 25. A rejected key keeps its current value without holding back the
            // others.
            this->*key.field = static_cast<int>(std::trunc(*value));
        }
    }

    // The app-open timings go together: when one is unusable the app-open ads keep all three.
    const std::optional<double> timeBetweenStep =
        AcceptedValue(kAoaTimeBetweenStep, service.GetDouble(kAoaTimeBetweenStep), "the app-open ads' timings");
    const std::optional<double> pauseTime = AcceptedValue(
        kAoaPauseTimeNeedToShowAds, service.GetDouble(kAoaPauseTimeNeedToShowAds), "the app-open ads' timings");
    const std::optional<double> changeFlagTime = AcceptedValue(
        kAoaTimeNeedToChangeFlag, service.GetDouble(kAoaTimeNeedToChangeFlag), "the app-open ads' timings");
    // These timings are not written to the store, so each run depends on its own fetch for them.
    if (timeBetweenStep && pauseTime && changeFlagTime) {
        Broadcast(
            [&](Listener& listener) { listener.UpdateRemoteConfigs(*timeBetweenStep, *pauseTime, *changeFlagTime); });
    }

    if (engine::PreferenceStore* prefs = Prefs(); prefs != nullptr) {
        // All five fields are written, including those whose new value was rejected, so the store
        // matches what this run uses.
        for (const IntKey& key : kIntKeys) {
            prefs->SetInt(key.key, this->*key.field);
        }
        prefs->Save();
    } else {
        engine::Log::Warning("No preference store: the remote values are not kept for the next run.");
    }

    // Only exactly 1 turns the banner on; any other accepted value hides it.
    if (android_banner_on == 1) {
        Broadcast([](Listener& listener) { listener.CheckBanner(); });
    } else {
        Broadcast([](Listener& listener) { listener.HideBanner(); });
    }
    // The MREC has no counterpart to HideBanner: with any value but 1 the listeners hear nothing
    // about it here.
    if (android_mrec_on == 1) {
        Broadcast([](Listener& listener) { listener.CheckMRECS(); });
    }
}
