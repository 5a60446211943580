// The desktop stand-in for both ad networks and the consent form: test ads drawn as cards over
// the game (PlatformCards). Loads answer after the load latency on the wall clock, filled at the
// fill rate while the network is up (Services::Network()); while it is down every load that
// comes due fails with no fill, as a real network's would. A full-screen card sends the game to
// the background while it is up and reports its revenue when closed, just before "hidden"; the
// banner and rectangle report theirs when shown. The rewarded card counts 5 seconds down,
// grants the reward at 0 and closes; closing it earlier grants nothing. Every callback goes
// through the runtime's dispatcher.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "platform/AdSettings.h"
#include "platform/MediationAds.h"
#include "platform/PlatformCards.h"
#include "platform/SecondAdNetwork.h"

namespace platform {

class DesktopAds final : public MediationAds, public SecondAdNetwork {
public:
    static constexpr double kRewardedSeconds = 5.0;
    static constexpr const char* kNetworkName = "DesktopTest";

    // Registers a ticker on `runtime`, so the stand-in lives as long as the runtime.
    DesktopAds(engine::Runtime& runtime, const AdSettings& settings, unsigned seed = 1);
    ~DesktopAds() override { *alive_ = false; }
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    // Mediation.
    void SetInitializedCallback(std::function<void()> callback) override;
    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void Initialize() override;
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId) override { ShowFullScreen(AdFormat::Interstitial, adUnitId); }
    void LoadRewarded(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    [[nodiscard]] bool IsRewardedReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::Rewarded, adUnitId);
    }
    void ShowRewarded(const std::string& adUnitId) override { ShowFullScreen(AdFormat::Rewarded, adUnitId); }
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerWidth(const std::string& adUnitId, float width) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override { SetStripWanted(AdFormat::Banner, adUnitId, true); }
    void HideBanner(const std::string& adUnitId) override { SetStripWanted(AdFormat::Banner, adUnitId, false); }
    void CreateMrec(const std::string& adUnitId, MrecPosition position) override;
    void ShowMrec(const std::string& adUnitId) override { SetStripWanted(AdFormat::Mrec, adUnitId, true); }
    void HideMrec(const std::string& adUnitId) override { SetStripWanted(AdFormat::Mrec, adUnitId, false); }

    // Second network.
    void Initialize(std::function<void()> done) override;
    void LoadAppOpenAd(const std::string& adUnitId, Orientation orientation, const AdRequest& request,
                       LoadCallback callback) override;
    void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) override;
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) override;
    [[nodiscard]] bool IsConsentFormAvailable() const override { return consentInfoUpdated_; }
    [[nodiscard]] ConsentStatus GetConsentStatus() const override { return consentStatus_; }
    void LoadConsentForm(ConsentCallback done) override;
    void ShowConsentForm(ConsentCallback dismissed) override;

    // The fill rate from now on (the app's --ad-fill), clamped to 0..1.
    void SetFillRate(double rate);
    [[nodiscard]] const std::string& SdkKey() const { return sdkKey_; }
    // The cards up, banner and rectangle included, for automation scripts.
    [[nodiscard]] std::vector<std::string> ShownCards() const { return cards_.ShownCards(); }
    [[nodiscard]] PlatformCards& Cards() { return cards_; }

private:
    enum class UnitState { Empty, Loading, Ready, Showing };
    struct Unit {
        UnitState state = UnitState::Empty;
        double loadDeadline = 0.0;  // wall-clock seconds
        double rewardDeadline = 0.0;
        bool wanted = false;  // banner and rectangle: the game asked to show it
        bool onScreen = false;
    };
    struct PendingLoad {
        AdFormat format;
        std::string adUnitId;
        double deadline;
        LoadCallback callback;
    };

    void Tick();
    [[nodiscard]] double Now() const;
    [[nodiscard]] bool Fills();
    [[nodiscard]] AdInfo InfoOf(AdFormat format, const std::string& adUnitId, double revenue = 0.0) const;
    void Load(AdFormat format, const std::string& adUnitId);
    [[nodiscard]] bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void ShowFullScreen(AdFormat format, const std::string& adUnitId);
    void CloseFullScreen(AdFormat format, const std::string& adUnitId, bool rewarded);
    void SetStripWanted(AdFormat format, const std::string& adUnitId, bool wanted);
    void UpdateStrip(AdFormat format, const std::string& adUnitId);
    void ShowSecondAd(const std::shared_ptr<Ad>& ad);
    void Post(std::function<void()> action);

    engine::Runtime* runtime_;
    AdSettings settings_;
    PlatformCards cards_;
    std::mt19937 random_;
    std::string sdkKey_;
    std::function<void()> initializedCallback_;
    bool initialized_ = false;
    std::map<std::pair<AdFormat, std::string>, Unit> units_;
    std::vector<PendingLoad> secondLoads_;
    std::vector<std::shared_ptr<Ad>> liveSecondAds_;
    bool consentInfoUpdated_ = false;
    ConsentStatus consentStatus_ = ConsentStatus::Unknown;
    // Stays true while the stand-in is alive; the runtime's ticker checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
