// The service locator and its do-nothing defaults.
#include "platform/Services.h"

namespace platform {

namespace {

// Drops every event: what the game reports to when no analytics service is installed.
class NullAnalytics final : public AnalyticsService {
public:
    void LogEvent(std::string_view name) override { (void)name; }
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        (void)name;
        (void)parameters;
    }
};

// The object is made on the first call and shared by all later ones, so the reference stays good
// until the program shuts down.
NullAnalytics& DefaultAnalytics() {
    static NullAnalytics none;
    return none;
}

// Drops the callback instead of calling it, so a caller that waits for the check to end never
// hears back.
class NullDependencyCheck final : public DependencyCheck {
public:
    void CheckAndFixDependencies(Callback onDone) override { (void)onDone; }
    void PrepareDefaultApp() override {}
};

// Defaults are dropped as well, so a key reads as none even after `SetDefaults` gave it a value.
// The caller has to keep a value of its own.
class NullRemoteConfig final : public RemoteConfigService {
public:
    void SetDefaults(const RemoteDefaults& defaults) override { (void)defaults; }
    // No outcome is reported, not even Faulted or Canceled, so work placed in the callback does
    // not run.
    void FetchAsync(double cacheExpirationSeconds, FetchCallback onDone) override {
        (void)cacheExpirationSeconds;
        (void)onDone;
    }
    void Activate() override {}
    // A blank record reads as Failure with reason Other, the pair that also stands for no fetch
    // yet.
    [[nodiscard]] FetchInfo Info() const override { return {}; }
    [[nodiscard]] std::optional<double> GetDouble(std::string_view key) const override {
        (void)key;
        return std::nullopt;
    }
};

class NullAttribution final : public AttributionService {
public:
    void SendEvent(std::string_view name) override { (void)name; }
};

// Stays uninitialised even after `Initialize`, and neither callback runs. Code that waits for
// readiness keeps waiting.
class NullSocial final : public SocialService {
public:
    [[nodiscard]] bool IsInitialized() const override { return false; }
    void Initialize(InitCallback onInitComplete, HideShowCallback onHideShow) override {
        (void)onInitComplete;
        (void)onHideShow;
    }
    void ActivateApp() override {}
};

// Each type gets its own single object, built when first asked for, so a default that is never
// needed is never made. The type must be constructible without arguments.
template <typename Null>
Null& Default() {
    static Null none;
    return none;
}

// Never initialises and never loads: no ad is ever ready.
class NullMediationAds final : public MediationAds {
public:
    // Dropping the callback agrees with `IsInitialized`, which stays false: no caller is told of a
    // start that did not happen.
    void SetInitializedCallback(std::function<void()> callback) override { (void)callback; }
    void SetSdkKey(const std::string& key) override { (void)key; }
    void Initialize() override {}
    [[nodiscard]] bool IsInitialized() const override { return false; }
    void LoadInterstitial(const std::string& unit) override { (void)unit; }
    // The comma expression marks the parameter as used and then yields false.
    [[nodiscard]] bool IsInterstitialReady(const std::string& unit) const override { return (void)unit, false; }
    void ShowInterstitial(const std::string& unit) override { (void)unit; }
    void LoadRewarded(const std::string& unit) override { (void)unit; }
    [[nodiscard]] bool IsRewardedReady(const std::string& unit) const override { return (void)unit, false; }
    void ShowRewarded(const std::string& unit) override { (void)unit; }
    void CreateBanner(const std::string& unit, BannerPosition position) override { (void)unit, (void)position; }
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override {
        (void)unit, (void)key, (void)value;
    }
    void SetBannerWidth(const std::string& unit, float width) override { (void)unit, (void)width; }
    void SetBannerBackgroundColor(const std::string& unit, engine::Color color) override { (void)unit, (void)color; }
    void ShowBanner(const std::string& unit) override { (void)unit; }
    void HideBanner(const std::string& unit) override { (void)unit; }
    void CreateMrec(const std::string& unit, MrecPosition position) override { (void)unit, (void)position; }
    void ShowMrec(const std::string& unit) override { (void)unit; }
    void HideMrec(const std::string& unit) override { (void)unit; }
};

// Never answers a load or a consent request; no consent form is ever available.
class NullSecondAdNetwork final : public SecondAdNetwork {
public:
    // The callback is dropped, so loads that a caller starts from it are never requested.
    void Initialize(std::function<void()> done) override { (void)done; }
    void LoadAppOpenAd(const std::string& unit, Orientation orientation, const AdRequest& request,
                       LoadCallback callback) override {
        (void)unit, (void)orientation, (void)request, (void)callback;
    }
    void LoadInterstitialAd(const std::string& unit, const AdRequest& request, LoadCallback callback) override {
        (void)unit, (void)request, (void)callback;
    }
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) override {
        (void)parameters, (void)done;
    }
    [[nodiscard]] bool IsConsentFormAvailable() const override { return false; }
    // Stays Unknown because no information update is ever answered; it must not be read as
    // NotRequired.
    [[nodiscard]] ConsentStatus GetConsentStatus() const override { return ConsentStatus::Unknown; }
    void LoadConsentForm(ConsentCallback done) override { (void)done; }
    void ShowConsentForm(ConsentCallback dismissed) override { (void)dismissed; }
};

// Unlike the other defaults, this one gives the favourable answer: with no service installed the
// game counts as online, and code that checks for a connection carries on.
class NullReachability final : public Reachability {
public:
    [[nodiscard]] Status Current() const override { return Status::LocalAreaNetwork; }
};

class NullToast final : public Toast {
public:
    void Show(const std::string& message) override { (void)message; }
};

class NullWifiSettings final : public WifiSettings {
public:
    void Open() override {}
};

class NullVibration final : public Vibration {
public:
    void Vibrate(int milliseconds, int amplitude, bool cancel) override {
        (void)milliseconds, (void)amplitude, (void)cancel;
    }
};

// The permission request gets no answer, neither granted nor refused, and there is no device, so
// callers must check the pointer for null.
class NullCamera final : public CameraService {
public:
    void RequestPermission(PermissionCallback done) override { (void)done; }
    [[nodiscard]] CameraDevice* CurrentDevice() override { return nullptr; }
};

// Neither callback runs. A caller that launches the flow from the request's callback therefore
// never gets as far as launching.
class NullReview final : public ReviewService {
public:
    void RequestReviewFlow(RequestCallback done) override { (void)done; }
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) override { (void)info, (void)done; }
};

// Schedules nothing and was never opened from a notification.
class NullNotifications final : public NotificationPlugin, public NotificationCentre {
public:
    void Initialize(const std::vector<NotificationChannel>& channels) override { (void)channels; }
    // Callers already have to handle none here, so with this default there is normally nothing to
    // pass to `Schedule`.
    [[nodiscard]] std::optional<Notification> CreateNotification() override { return std::nullopt; }
    void Schedule(const Notification& notification) override { (void)notification; }
    void CancelAllPending() override {}
    [[nodiscard]] std::optional<NotificationIntent> OpenedFromNotification() const override { return std::nullopt; }
    void CancelAllDisplayed() override {}
};

// One object serves as both the plugin and the centre, so both getters fall back to the same
// instance.
NullNotifications& DefaultNotifications() {
    static NullNotifications none;
    return none;
}

}  // namespace

// Null in any of these pointers means the do-nothing default is used. They are
// constant-initialised, so a getter called during another file's static initialisation already
// sees null and not garbage. Nothing here deletes a service: whoever installs one keeps ownership
// and must replace it or set null before it is destroyed. The pointers are plain, without locks,
// so setting and reading must not overlap across threads.
AnalyticsService* Services::analytics_ = nullptr;
NotificationPlugin* Services::notifications_ = nullptr;
NotificationCentre* Services::centre_ = nullptr;
DependencyCheck* Services::dependencies_ = nullptr;
RemoteConfigService* Services::remoteConfig_ = nullptr;
AttributionService* Services::attribution_ = nullptr;
SocialService* Services::social_ = nullptr;
MediationAds* Services::ads_ = nullptr;
SecondAdNetwork* Services::secondNetwork_ = nullptr;
Reachability* Services::network_ = nullptr;
Toast* Services::toasts_ = nullptr;
WifiSettings* Services::wifi_ = nullptr;
Vibration* Services::vibrator_ = nullptr;
CameraService* Services::camera_ = nullptr;
ReviewService* Services::review_ = nullptr;

// The choice is made anew on each call. A caller that stores the reference keeps talking to the
// old service after a change, so it is better to ask each time.
AnalyticsService& Services::Analytics() { return analytics_ != nullptr ? *analytics_ : DefaultAnalytics(); }

// Passing null brings the default back. The service replaced is only forgotten, not destroyed.
void Services::SetAnalytics(AnalyticsService* service) { analytics_ = service; }

// The member initialiser saves the current pointer before the body overwrites it. Scopes must end
// in reverse order: with A installed, scope B and then scope C, ending C restores B and ending B
// restores A. If B ended first, C would later put back B after its scope was over.
Services::ScopedAnalytics::ScopedAnalytics(AnalyticsService& service) : previous_(analytics_) { analytics_ = &service; }

// Puts back what was there at the start, null included, so a `SetAnalytics` made inside the scope
// is lost when it ends.
Services::ScopedAnalytics::~ScopedAnalytics() { analytics_ = previous_; }

DependencyCheck& Services::Dependencies() {
    return dependencies_ != nullptr ? *dependencies_ : Default<NullDependencyCheck>();
}

void Services::SetDependencies(DependencyCheck* service) { dependencies_ = service; }

// Until a service is installed, defaults set through this reference are discarded; install the
// service first, then call `SetDefaults`.
RemoteConfigService& Services::RemoteConfig() {
    return remoteConfig_ != nullptr ? *remoteConfig_ : Default<NullRemoteConfig>();
}

void Services::SetRemoteConfig(RemoteConfigService* service) { remoteConfig_ = service; }

AttributionService& Services::Attribution() {
    return attribution_ != nullptr ? *attribution_ : Default<NullAttribution>();
}

void Services::SetAttribution(AttributionService* service) { attribution_ = service; }

SocialService& Services::Social() { return social_ != nullptr ? *social_ : Default<NullSocial>(); }

void Services::SetSocial(SocialService* service) { social_ = service; }

// Handlers or settings given to the default do not carry over to a service installed later.
MediationAds& Services::Ads() { return ads_ != nullptr ? *ads_ : Default<NullMediationAds>(); }

void Services::SetAds(MediationAds* service) { ads_ = service; }

SecondAdNetwork& Services::SecondNetwork() {
    return secondNetwork_ != nullptr ? *secondNetwork_ : Default<NullSecondAdNetwork>();
}

void Services::SetSecondNetwork(SecondAdNetwork* service) { secondNetwork_ = service; }

// Falls back to an object that reports a local network link, so a missing service does not look
// like a lost connection.
Reachability& Services::Network() { return network_ != nullptr ? *network_ : Default<NullReachability>(); }

void Services::SetNetwork(Reachability* service) { network_ = service; }

Toast& Services::Toasts() { return toasts_ != nullptr ? *toasts_ : Default<NullToast>(); }

void Services::SetToasts(Toast* service) { toasts_ = service; }

WifiSettings& Services::Wifi() { return wifi_ != nullptr ? *wifi_ : Default<NullWifiSettings>(); }

void Services::SetWifi(WifiSettings* service) { wifi_ = service; }

// The two halves fall back separately: with a plugin installed and a null centre, this returns the
// plugin while `Centre` returns the default.
NotificationPlugin& Services::Notifications() {
    return notifications_ != nullptr ? *notifications_ : DefaultNotifications();
}

NotificationCentre& Services::Centre() { return centre_ != nullptr ? *centre_ : DefaultNotifications(); }

// Sets both halves in one call, so a new plugin is not left paired with the previous centre. Null
// for either one selects the default for that half alone.
void Services::SetNotifications(NotificationPlugin* plugin, NotificationCentre* centre) {
    notifications_ = plugin;
    centre_ = centre;
}

// Both old pointers are saved before either is replaced. The references mean that neither half can
// be null within the scope, and both objects must outlive it.
Services::ScopedNotifications::ScopedNotifications(NotificationPlugin& plugin, NotificationCentre& centre)
    : previousPlugin_(notifications_), previousCentre_(centre_) {
    notifications_ = &plugin;
    centre_ = &centre;
}

// Restores the two halves together, each possibly null. Nested scopes must end in reverse order
// here too.
Services::ScopedNotifications::~ScopedNotifications() {
    notifications_ = previousPlugin_;
    centre_ = previousCentre_;
}

Vibration& Services::Vibrator() { return vibrator_ != nullptr ? *vibrator_ : Default<NullVibration>(); }

void Services::SetVibrator(Vibration* service) { vibrator_ = service; }

// The reference is always valid, but the device obtained through it may be null, as it is with the
// default.
CameraService& Services::Camera() { return camera_ != nullptr ? *camera_ : Default<NullCamera>(); }

void Services::SetCamera(CameraService* service) { camera_ = service; }

ReviewService& Services::Review() { return review_ != nullptr ? *review_ : Default<NullReview>(); }

void Services::SetReview(ReviewService* service) { review_ = service; }

}  // namespace platform
