// Both ad networks and the consent service for tests, driven by hand: nothing loads, opens or
// closes until the test says so. Each control posts its callback to the dispatcher, as the real
// SDKs do, so a test steps the runtime a frame to deliver it. Calls are recorded for asserts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Dispatcher.h"
#include "platform/MediationAds.h"
#include "platform/SecondAdNetwork.h"

namespace platform {

// Records what the game asks of two ad SDKs and lets a test play the SDKs' part. Show calls are
// counted under format and unit, while the banner and rectangle setters write straight into that
// unit's Strip. Mediation events go back through the listener list inherited from MediationAds;
// second-network loads and the consent steps instead hold a callback the game passed in until the
// test answers it. A full-screen ad usually runs through load, FinishLoad, show, Display and
// Close, and the test has to make the SDK's moves itself because a show call starts none of them.
class FakeAds final : public MediationAds, public SecondAdNetwork {
public:
    static constexpr const char* kNetworkName = "FakeNetwork";

    // Keeps a plain pointer and takes no ownership, so the dispatcher must outlive the fake's use
    // of it.
    explicit FakeAds(engine::Dispatcher& dispatcher) : dispatcher_(&dispatcher) {}

    // ---- mediation, as the game calls it
    void SetInitializedCallback(std::function<void()> callback) override { initializedCallback_ = std::move(callback); }
    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    // Only counts the call. initialized_ is left alone, so the game goes on seeing false from
    // IsInitialized until the test moves start-up along. The overload with a `done` argument
    // belongs to the second network.
    void Initialize() override { ++initializeCalls_; }
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& adUnitId) override { RecordLoad(AdFormat::Interstitial, adUnitId); }
    [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const override {
        return Ready(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId) override { RecordShow(AdFormat::Interstitial, adUnitId); }
    void LoadRewarded(const std::string& adUnitId) override { RecordLoad(AdFormat::Rewarded, adUnitId); }
    [[nodiscard]] bool IsRewardedReady(const std::string& adUnitId) const override {
        return Ready(AdFormat::Rewarded, adUnitId);
    }
    void ShowRewarded(const std::string& adUnitId) override { RecordShow(AdFormat::Rewarded, adUnitId); }
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override {
        // A key set twice keeps its last value, and the order of the calls is not recorded.
        strips_[adUnitId].extras[key] = value;
    }
    void SetBannerWidth(const std::string& adUnitId, float width) override { strips_[adUnitId].width = width; }
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override {
        strips_[adUnitId].background = color;
    }
    // Records the wish to be shown, not whether anything is on screen: neither creation nor
    // loading is checked.
    void ShowBanner(const std::string& adUnitId) override { strips_[adUnitId].shown = true; }
    void HideBanner(const std::string& adUnitId) override { strips_[adUnitId].shown = false; }
    void CreateMrec(const std::string& adUnitId, MrecPosition position) override;
    void ShowMrec(const std::string& adUnitId) override { strips_[adUnitId].shown = true; }
    void HideMrec(const std::string& adUnitId) override { strips_[adUnitId].shown = false; }

    // ---- mediation, driven by the test
    void CompleteInitialization();
    // Loads the unit now (it is then ready) or fails its load.
    void FinishLoad(AdFormat format, const std::string& adUnitId);
    void FailLoad(AdFormat format, const std::string& adUnitId, const std::string& message = "No fill");
    void Display(AdFormat format, const std::string& adUnitId);
    void FailDisplay(AdFormat format, const std::string& adUnitId, const std::string& message = "Display failed");
    void Click(AdFormat format, const std::string& adUnitId);
    // Hidden; the unit is no longer ready.
    void Close(AdFormat format, const std::string& adUnitId);
    void GrantReward(const std::string& adUnitId);
    void PayRevenue(AdFormat format, const std::string& adUnitId, double value,
                    const std::string& networkName = kNetworkName);
    // While the network is down initialisation never completes and every load fails at once.
    void DropNetwork() { networkUp_ = false; }
    // Flips the flag and nothing else, so the game has to ask again for loads that failed
    // meanwhile. DropNetwork is as narrow: it leaves ready_ untouched, and an ad loaded before the
    // drop stays ready.
    void RestoreNetwork() { networkUp_ = true; }

    // The recorded state of one banner or rectangle. Both kinds live in strips_ under the unit id
    // alone, so a banner and a rectangle with the same id would share one record. The setters and
    // show calls use operator[], which makes a default record for an unknown id: ShowBanner("b")
    // with no CreateBanner before it leaves shown true, created false and creations 0.
    struct Strip {
        bool created = false;
        int creations = 0;
        bool shown = false;
        float width = 0.0f;
        engine::Color background{1.0f, 1.0f, 1.0f, 0.0f};
        std::map<std::string, std::string> extras;
    };
    [[nodiscard]] const std::string& SdkKey() const { return sdkKey_; }
    [[nodiscard]] int InitializeCalls() const { return initializeCalls_; }
    // Being const, the query cannot add an entry to loads_, so asking about a unit does not alter
    // the record.
    [[nodiscard]] int LoadCalls(AdFormat format, const std::string& adUnitId) const;
    [[nodiscard]] int ShowCalls(AdFormat format, const std::string& adUnitId) const;
    // Returns a copy: a Strip fetched before a later game call does not show that call's effect,
    // so fetch it again before asserting.
    [[nodiscard]] Strip StripOf(const std::string& adUnitId) const;

    // ---- second network, as the game calls it
    void Initialize(std::function<void()> done) override;
    void LoadAppOpenAd(const std::string& adUnitId, Orientation orientation, const AdRequest& request,
                       LoadCallback callback) override;
    void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) override;
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) override;
    [[nodiscard]] bool IsConsentFormAvailable() const override { return consentFormAvailable_; }
    [[nodiscard]] ConsentStatus GetConsentStatus() const override { return consentStatus_; }
    void LoadConsentForm(ConsentCallback done) override;
    void ShowConsentForm(ConsentCallback dismissed) override;

    // ---- second network, driven by the test
    // Answers the oldest load of that format (AppOpen or Interstitial); the ad, or null when
    // none was pending.
    std::shared_ptr<Ad> FinishSecondLoad(AdFormat format);
    bool FailSecondLoad(AdFormat format, const std::string& message = "No fill");
    [[nodiscard]] int PendingSecondLoads(AdFormat format) const;
    // The reference follows later loads, but a reference to one element may dangle once the vector
    // grows.
    [[nodiscard]] const std::vector<AdRequest>& SecondRequests() const { return secondRequests_; }
    // Empty until an orientation has been recorded; of the two second-network loads only
    // LoadAppOpenAd passes one.
    [[nodiscard]] std::optional<Orientation> LastAppOpenOrientation() const { return lastOrientation_; }
    // The ad the game last showed, until it is closed or fails.
    [[nodiscard]] std::shared_ptr<Ad> ShownSecondAd() const { return shownSecondAd_; }
    void OpenSecondAd();
    // Takes an integer in millionths, unlike the double of PayRevenue: 1,500,000 here is 1.5
    // currency units.
    void PaySecondAd(std::int64_t valueMicros);
    void CloseSecondAd();
    void FailSecondAdShow(const std::string& message = "Show failed");

    // Changes what GetConsentStatus returns and posts no callback. Set it before
    // CompleteConsentUpdate when the game's callback should find the new status.
    void SetConsentStatus(ConsentStatus status) { consentStatus_ = status; }
    void SetConsentFormAvailable(bool available) { consentFormAvailable_ = available; }
    // The default, std::nullopt, stands for no error, here and in the two controls below.
    void CompleteConsentUpdate(std::optional<AdError> error = std::nullopt);
    void CompleteFormLoad(std::optional<AdError> error = std::nullopt);
    void DismissForm(std::optional<AdError> error = std::nullopt);
    [[nodiscard]] int ConsentFormShows() const { return consentFormShows_; }
    [[nodiscard]] std::optional<ConsentRequestParameters> LastConsentParameters() const { return consentParameters_; }

private:
    using Key = std::pair<AdFormat, std::string>;
    // A second-network load waiting for its answer. It owns its copy of the unit id and the
    // callback, because the arguments of the game's call may be gone by the time the test answers.
    struct PendingSecondLoad {
        AdFormat format;
        std::string adUnitId;
        LoadCallback callback;
    };

    void RecordLoad(AdFormat format, const std::string& adUnitId);
    // Counts the call whether or not the unit is ready, and tells no listener. The test decides
    // the result with Display or FailDisplay, so a show of an unloaded ad fails only if the test
    // says so.
    void RecordShow(AdFormat format, const std::string& adUnitId) { ++shows_[{format, adUnitId}]; }
    [[nodiscard]] bool Ready(AdFormat format, const std::string& adUnitId) const;
    // The AdInfo holds its own strings, so it can travel in a posted action after the arguments,
    // including the temporary made from kNetworkName, have gone.
    [[nodiscard]] static AdInfo InfoOf(AdFormat format, const std::string& adUnitId, double revenue = 0.0,
                                       const std::string& networkName = kNetworkName);
    // Takes `call` by value so that a posted action can own it. Notify should run inside that
    // action, not here, because it picks the listeners registered at the moment it runs.
    void PostNotify(AdFormat format, std::function<void(const AdListener&)> call);
    void TakeOneShot(ConsentCallback& slot, std::optional<AdError> error);

    engine::Dispatcher* dispatcher_;
    std::string sdkKey_;
    std::function<void()> initializedCallback_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    bool networkUp_ = true;
    // Keyed by format and unit together, as are loads_ and shows_: an id used both as Interstitial
    // and as Rewarded has separate entries.
    std::map<Key, bool> ready_;
    std::map<Key, int> loads_;
    std::map<Key, int> shows_;
    std::map<std::string, Strip> strips_;

    std::vector<PendingSecondLoad> secondLoads_;
    std::vector<AdRequest> secondRequests_;
    std::optional<Orientation> lastOrientation_;
    std::shared_ptr<Ad> shownSecondAd_;

    ConsentStatus consentStatus_ = ConsentStatus::Unknown;
    bool consentFormAvailable_ = true;
    std::optional<ConsentRequestParameters> consentParameters_;
    // Each consent step has one slot, not a queue, so two unanswered requests of the same kind
    // cannot both be held.
    ConsentCallback consentUpdate_;
    ConsentCallback formLoad_;
    ConsentCallback formDismissed_;
    int consentFormShows_ = 0;
};

}  // namespace platform
