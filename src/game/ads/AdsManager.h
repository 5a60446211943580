// The game's one gateway to mediation advertising: interstitials offered at navigation moves,
// paced by a real-time interval and gated by "done_ads", "Noads" and the debug switch; rewarded
// ads whose continuation is the reward; the banner at the top and the medium rectangle of the
// result popups. Every ad type is kept loaded with a capped exponential retry on game time.
//
// Every interstitial continuation runs exactly once, whether or not an ad appeared; a reward
// runs at most once, and only when earned. The pieces that belong to other managers (the ad
// break popup, the fallback network, the app-open flag and its re-enable routine) are reached through hooks that the
// scene wires, so this class depends on none.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "game/services/RemoteConfigControl.h"
#include "platform/AdSettings.h"
#include "platform/MediationAds.h"

class AdsManager : public engine::Component, public RemoteConfigControl::Listener {
public:
    using Action = std::function<void()>;

    static constexpr const char* kDoneAdsKey = "done_ads";
    static constexpr const char* kNoAdsKey = "Noads";
    static constexpr double kAdBreakSeconds = 1.5;   // real time between the ad break popup and the ad
    static constexpr double kWaitRewarded = 0.2;     // real time between the reward callback and the reward
    static constexpr double kDisplayTimeout = 10.0;  // real time an ad asked to show may stay silent
    static constexpr double kReloadAfterAd = 0.5;    // game time before the next load after an ad
    static constexpr int kDefaultAdsInterval = 25;   // seconds, when no remote configuration exists
    // The toast of a rewarded request that no ad can answer now.
    static constexpr const char* kAdsNotReadyMessage = "Ads not ready yet!";

    // The first one created registers itself and survives scene loads; a later one destroys its
    // own object. Null before the first and after it is gone.
    static inline AdsManager* instance = nullptr;

    // ---- set in the scene
    platform::AdSettings settings;
    bool isDebug = false;
    // The ad break popup shown during the 1.5 s before an interstitial, hidden when it opens or fails.
    Action showAdBreak;
    Action hideAdBreak;
    // The fallback network's interstitial, offered when the mediation one is not loaded; it
    // applies its own gate and runs the continuation itself. Unset: the continuation runs at once.
    std::function<void(Action actionDone)> showFallbackInterstitial;
    // The app-open ad's permission flag and the restart of its re-enable routine.
    std::function<void(bool)> setCanShowAOA;
    Action restartAppOpenReenable;

    // ---- state
    bool doneAdsInterval = true;  // the pacing gate: the interval since the last full-screen ad is over
    Action actionFullAds;         // continuation of the interstitial on screen
    Action actionRewarded;        // the reward of the rewarded ad on screen
    std::string forceAdsPosition;
    std::string rewardAdsPosition;
    bool isAdsShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int bannerRetryAttempt = 0;
    int mrecsRetryAttempt = 0;
    bool isBannerShowing = false;
    int tracking_timeLoadAds = 0;  // game time, whole seconds, of the last interstitial request

    void OnCreate() override;
    void OnDestroy() override;

    // ---- interstitial and rewarded
    void ShowAdUnit(Action actionDone, const std::string& position, Action hasAd = nullptr,
                    bool ignore_ads_interval = false);
    void ShowRewardVideo(Action actionDone, const std::string& position);
    void SetDone();
    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] bool IsNoAds() const;
    [[nodiscard]] bool CheckInternet() const;
    void TryInitAndRequestAd();
    void LoadInterstitial();
    void LoadFullAds() { LoadInterstitial(); }
    void LoadRewardedAd();
    void CheckResetAdsInterval();
    void ShowMessage(const std::string& msg);
    void ReinitAdSdk();

    // True from an accepted request until its ad closes or fails.
    [[nodiscard]] bool IsInterstitialPending() const { return interstitialPending_; }
    [[nodiscard]] bool IsRewardedPending() const { return rewardedPending_; }

    // ---- banner and medium rectangle
    void InitializeBannerAds();
    void DelayInitBanner();
    void ShowBanner();
    void HideBanner() override;
    void ToggleBannerVisibility();
    void RemoveListen();
    void CheckBanner() override;
    void InitializeMRecAds();
    void DelayInitMrecs();
    void ShowMRECs();
    void HideMRECs();
    void SetOnHideMRECCanShowAOA();
    void RemoveListenMRECS();
    void CheckMRECS() override;

    // Seconds before the load after `failures` consecutive failures: 2^min(6, failures).
    [[nodiscard]] static double RetryDelay(int failures);

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void ShowInterstitialAfterBreak(const Action& hasAd);

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnInterstitialDisplayed(int show);
    void OnInterstitialClicked(int show);
    void OnInterstitialHidden(int show);
    void OnInterstitialDisplayFailed(int show, const platform::AdError& error);
    void FinishInterstitial();  // steps (a) to (c) of a close or a display failure

    void OnRewardedDisplayed();
    void OnRewardedDisplayFailed();
    void OnRewardedHidden();
    void OnRewardReceived();

    void OnRevenuePaid(const platform::AdInfo& info) const;
    void WaitEndAdsInterval();
    void SetCanShowAOA(bool value) const;
    void RestartAppOpenReenable() const;
    void LogAdEvent(const std::string& eventName, const std::string& placement,
                    const std::string& error = std::string()) const;
    [[nodiscard]] int AdsInterval() const;
    [[nodiscard]] bool MrecOn() const;
    [[nodiscard]] int GameSeconds() const;
    // Runs `fn` after `seconds` of game time (realTime false) or real time, while this lives.
    void After(double seconds, bool realTime, std::function<void(AdsManager&)> fn);

    // One ad type's next load waiting for its time (a retry, or the delay after an ad or a
    // registration). At most one waits per type: a trigger meanwhile (a reconnection, a fetch,
    // the end of an ad) waits for it instead of starting a second retry chain beside it, so the
    // capped back-off holds.
    struct NextLoad {
        bool waiting = false;
        int run = 0;  // the newest scheduled load; an older one that comes due does nothing
    };
    // Schedules `load` after `seconds` of game time unless a load of that type already waits.
    void ScheduleLoad(NextLoad AdsManager::*next, double seconds, void (AdsManager::*load)());
    // Drops the load that waits, if any.
    void CancelLoad(NextLoad AdsManager::*next);

    bool interstitialPending_ = false;
    bool interstitialOpened_ = false;
    int interstitialShowId_ = 0;  // shows so far, to tell a guard's own show from a later one
    // The show handed to the SDK and not yet ended, or 0. The network's displayed, clicked,
    // hidden and display-failed callbacks belong to it; with none on (before a show, during the
    // ad break, after a show ended or was given up as silent) they are stale and ignored.
    int interstitialOnScreen_ = 0;
    bool rewardedPending_ = false;
    bool rewardedOpened_ = false;
    int rewardedShowId_ = 0;

    NextLoad interstitialNext_;
    NextLoad rewardedNext_;
    NextLoad bannerNext_;
    NextLoad mrecNext_;

    platform::MediationAds::ListenerId interstitialListener_ = 0;
    platform::MediationAds::ListenerId rewardedListener_ = 0;
    platform::MediationAds::ListenerId bannerListener_ = 0;
    platform::MediationAds::ListenerId mrecListener_ = 0;
    RemoteConfigControl::Subscription remoteSubscription_;
};
