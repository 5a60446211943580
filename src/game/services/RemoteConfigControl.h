// The game's tuning values that the server can change, with their local defaults and a copy of
// the last fetched values kept in the preference store under the key names. Once the dependency
// check has succeeded, InitializeFirebase loads the copies, hands them to the remote
// configuration service as defaults and fetches; a successful fetch is activated and applied by
// RefrectProperties, which stores the new values, saves the copies and tells the ad managers.
// Each key has a range (platform::RemoteValueRange): a value outside it, or one that is not a
// number, is ignored with a warning, and the field keeps what it held — the copy of the last
// run or the default. A copy saved out of range is replaced by the default when it is read.
//
// The ad managers hear about new values through Listener: each one subscribes with
// Subscribe(*this) (keeping the returned Subscription as long as it lives) and overrides what it
// handles. Listeners are kept here, class-wide, so the start-up order of the managers and of
// this component does not matter.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "platform/RemoteConfigService.h"

class RemoteConfigControl : public engine::Component {
public:
    static constexpr std::string_view kAppOpenAds = "appOpenAds";
    static constexpr std::string_view kTimeLoadStartapp = "time_load_startapp";
    static constexpr std::string_view kAdsIntervalAndroid = "ads_interval_android";
    static constexpr std::string_view kAndroidBannerOn = "android_banner_on";
    static constexpr std::string_view kAndroidMrecOn = "android_mrec_on";
    static constexpr std::string_view kAoaTimeBetweenStep = "m_AoaTimeBetweenStep";
    static constexpr std::string_view kAoaPauseTimeNeedToShowAds = "m_AoaPauseTimeNeedToShowAds";
    static constexpr std::string_view kAoaTimeNeedToChangeFlag = "m_AoaTimeNeedToChangeFlag";

    // What the ad managers do with fetched values. Calls come in this order after each applied
    // fetch: UpdateRemoteConfigs (app-open timings), then, after the copies are saved,
    // CheckBanner or HideBanner, then CheckMRECS when the MREC is on.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Seconds: between two app-open ads, of pause before one is offered on resume, after a
        // full-screen ad before app-open ads are allowed again. Only when the service returns
        // all three as numbers within their ranges.
        virtual void UpdateRemoteConfigs(double timeBetweenStep, double pauseTimeNeedToShowAds,
                                         double timeNeedToChangeFlag) {
            (void)timeBetweenStep;
            (void)pauseTimeNeedToShowAds;
            (void)timeNeedToChangeFlag;
        }
        virtual void CheckBanner() {}
        virtual void HideBanner() {}
        virtual void CheckMRECS() {}
    };

    // Signs a listener off when it goes out of scope.
    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(Listener& listener) : listener_(&listener) {}
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept : listener_(other.listener_) { other.listener_ = nullptr; }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Reset();

    private:
        Listener* listener_ = nullptr;
    };

    [[nodiscard]] static Subscription Subscribe(Listener& listener);

    // The latest one created; no duplicate check. Null once it is destroyed.
    static inline RemoteConfigControl* instance = nullptr;

    int appOpenAds = 1;
    int time_load_startapp = 6;     // seconds
    int ads_interval_android = 25;  // seconds
    int android_banner_on = 1;
    int android_mrec_on = 1;

    void OnCreate() override;
    void OnDestroy() override;

    void InitializeFirebase();
    void FetchDataAsync();
    void RefrectProperties();

    // True once InitializeFirebase has read the persisted copies in this run; until then the
    // fields hold their initial values.
    [[nodiscard]] bool PersistedCopiesLoaded() const { return persistedCopiesLoaded_; }

private:
    struct IntKey {
        std::string_view key;
        int RemoteConfigControl::*field;
        int defaultValue;
    };
    static const std::array<IntKey, 5> kIntKeys;

    void FetchComplete(platform::FetchOutcome outcome);

    static std::vector<Listener*>& Listeners();
    // Calls fn on every listener subscribed when the broadcast began and still subscribed.
    template <typename Fn>
    static void Broadcast(Fn fn);

    bool persistedCopiesLoaded_ = false;
};
