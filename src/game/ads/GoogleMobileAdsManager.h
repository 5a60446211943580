// The fallback interstitial: one interstitial of the second ad network kept loaded, offered by
// AdsManager when the mediation interstitial is not ready. It has its own pacing gate, fed by
// the same remote interval, shows the ad break popup for 1.5 s of real time before the ad, and
// runs every continuation it is given exactly once.
//
// A request that arrives while an ad of this manager is pending (the ad break) or on screen
// runs its own continuation at once and changes nothing else; an ad asked to show that neither
// opens nor fails within 10 s of real time counts as failed to show. Real time stands still in
// the background, so the guard cannot fire while a full-screen card holds the game there.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "platform/AdSettings.h"
#include "platform/SecondAdNetwork.h"

class GoogleMobileAdsManager : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr double kAdBreakSeconds = 1.5;   // real time between the ad break popup and the ad
    static constexpr double kDisplayTimeout = 10.0;  // real time an ad asked to show may stay silent
    static constexpr double kReloadAfterAd = 0.5;    // game time before the next load after an ad
    static constexpr int kDefaultAdsInterval = 25;   // seconds, when no remote configuration exists

    // The first one created registers itself and survives scene loads; a later one destroys its
    // own object.
    static inline GoogleMobileAdsManager* instance = nullptr;
    // Continuation of the fallback interstitial on screen.
    static inline Action actionFullAds;

    // ---- set in the scene
    std::string adUnitId = platform::AdSettings{}.fallbackInterstitialUnitId;
    std::string requestKeyword = platform::AdSettings{}.requestKeyword;

    // ---- state
    std::shared_ptr<platform::SecondAdNetwork::Ad> interstitialAd;
    int interstitialRetryAttempt = 0;  // consecutive load failures
    bool doneAdsInterval = true;       // this network's own pacing gate

    void OnCreate() override;
    void OnDestroy() override;

    // Called by AdsManager.ShowAdUnit only; `actionDone` runs exactly once.
    void ShowInterstitialAd(Action actionDone);
    void RequestAndLoadInterstitialAd();
    void SetAdsInterval();
    void DestroyInterstitialAd();
    void PrintStatus(const std::string& message) const;

    // True from an accepted request (the ad break) until its ad closes or fails.
    [[nodiscard]] bool IsPending() const { return pending_; }

private:
    void ShowAfterBreak();
    void OnAdClosed(const platform::SecondAdNetwork::Ad* ad);
    void OnAdFailedToShow(const platform::SecondAdNetwork::Ad* ad, const std::string& message);
    // The continuation and the interval: what a close and a failure to show have in common.
    void FinishAd();
    void WaitEndAdsInterval();
    static void AllowAppOpenAds();
    static void RestartAppOpenReenable();
    static void ShowAdBreak();
    static void HideAdBreak();
    [[nodiscard]] int AdsInterval() const;

    bool pending_ = false;
    // The ad shown now, until it closes, fails or times out; events of any other ad are stale.
    const platform::SecondAdNetwork::Ad* showing_ = nullptr;
    bool opened_ = false;
    int showCount_ = 0;    // shows so far, to tell a guard's own show from a later one
    int intervalRun_ = 0;  // the newest interval wait; older ones end without opening the gate
    int loadRun_ = 0;      // the newest load; answers to older ones are dropped
};
