// Interstitial pacing, rewarded flow, banner and rectangle, over the mediation SDK.
#include "game/ads/AdsManager.h"

#include "game/ads/AdAudit.h"
#include "game/core/ServiceInstance.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/services/AnalyticsManager.h"
#include "platform/Services.h"

namespace {

// Runs the ad formats over one mediation SDK, each with a listener, a retry counter and a slot
// holding at most one waiting load. Creation starts the SDK, whose callback registers the
// listeners and begins the first loads; failed loads come back through the slots with growing
// delays. Full-screen requests pass the gates, take a pending flag that keeps the two formats
// apart, and store their continuation until the SDK's callbacks or a timeout end the show. Delayed
// work goes through one helper that does nothing once the manager is gone.
platform::MediationAds& Sdk() { return platform::Services::Ads(); }

void SendAttribution(std::string_view name) { platform::Services::Attribution().SendEvent(name); }

// Takes the continuation out of its slot before running it, so a continuation that asks for
// another ad finds the slot free and no action can run twice.
void RunAndClear(AdsManager::Action& slot) {
    AdsManager::Action action = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly.
    slot = nullptr;
    if (action) {
        action();
    }
}

}  // namespace

// ---- life

void AdsManager::OnCreate() {
    // A second manager that loses the claim stops here, without touching the SDK. OnDestroy makes
    // the matching test, so destroying it leaves the first one's listeners alone.
    if (!ClaimServiceInstance(instance, *this)) {
        return;
    }
    remoteSubscription_ = RemoteConfigControl::Subscribe(*this);

    platform::MediationAds& sdk = Sdk();
    // Set before Initialize so that a quick start is not missed. The Ref tests false once the
    // manager is gone, which makes a late callback harmless.
    sdk.SetInitializedCallback([self = engine::Ref<AdsManager>(this)] {
        if (self) {
            self->OnSdkInitialized();
        }
    });
    sdk.SetSdkKey(settings.sdkKey);
    sdk.Initialize();
}

void AdsManager::OnDestroy() {
    remoteSubscription_.Reset();
    if (instance != this) {
        return;
    }
    platform::MediationAds& sdk = Sdk();
    for (const platform::MediationAds::ListenerId id :
         {interstitialListener_, rewardedListener_, bannerListener_, mrecListener_}) {
        // An id of 0 means that format was never registered, for example the rectangle when it is
        // turned off.
        if (id != 0) {
            sdk.RemoveListener(id);
        }
    }
    sdk.SetInitializedCallback(nullptr);
    instance = nullptr;
}

void AdsManager::After(double seconds, bool realTime, std::function<void(AdsManager&)> fn) {
    // The callback slot is small: the work goes behind one shared pointer.
    auto work = std::make_shared<std::function<void(AdsManager&)>>(std::move(fn));
    auto call = [self = engine::Ref<AdsManager>(this), work] {
        if (self) {
            (*work)(*self);
        }
    };
    engine::TweenSet& tweens = runtime().tweens();
    // Real time serves waits that must match the player's clock, such as the ad break and the
    // pacing interval; game time serves load retries.
    if (realTime) {
        tweens.DelayedCall(seconds, std::move(call), Life());
    } else {
        tweens.After(seconds, std::move(call), Life());
    }
}

// Doubles per failure and stops at 64 seconds: 1 failure gives 2, 3 give 8, and 6 or more give 64.
// A negative count is treated as 0 and gives 1.
double AdsManager::RetryDelay(int failures) { return std::pow(2.0, std::min(6, std::max(0, failures))); }

void AdsManager::ScheduleLoad(NextLoad AdsManager::*next, double seconds, void (AdsManager::*load)()) {
    NextLoad& slot = this->*next;
    if (slot.waiting) {
        return;  // the load already waiting stands, with its own delay
    }
    slot.waiting = true;
    // The number ties the delayed call to this scheduling. If run 3 is cancelled the slot goes to
    // 4 and the next load gets 5; the call made for 3 still fires, sees 5 and leaves the new load
    // alone.
    const int run = ++slot.run;
    After(seconds, false, [next, load, run](AdsManager& self) {
        NextLoad& due = self.*next;
        if (!due.waiting || due.run != run) {
            return;
        }
        // Cleared before the load runs, because LoadInterstitial and LoadRewardedAd return at once
        // while the flag is set, and a load may want to schedule its own retry in the same slot.
        due.waiting = false;
        (self.*load)();
    });
}

void AdsManager::CancelLoad(NextLoad AdsManager::*next) {
    NextLoad& slot = this->*next;
    slot.waiting = false;
    // The delayed call itself is not stopped; raising the number makes it do nothing when it
    // fires.
    ++slot.run;
}

void AdsManager::OnSdkInitialized() {
    engine::Log::Debug("Mediation SDK initialized");
    // The first loads with a started SDK replace whatever waited for it to start.
    CancelLoad(&AdsManager::interstitialNext_);
    CancelLoad(&AdsManager::rewardedNext_);
    CancelLoad(&AdsManager::bannerNext_);
    CancelLoad(&AdsManager::mrecNext_);
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// ---- interstitial

void AdsManager::InitializeInterstitialAds() {
    platform::MediationAds& sdk = Sdk();
    // The SDK may report its start more than once, so the earlier registration is dropped first
    // and each event is heard once.
    if (interstitialListener_ != 0) {
        sdk.RemoveListener(interstitialListener_);
    }
    const engine::Ref<AdsManager> self(this);
    platform::AdListener listener;
    listener.onLoaded = [self](const platform::AdInfo&) {
        if (self) {
            self->OnInterstitialLoaded();
        }
    };
    listener.onLoadFailed = [self](const std::string&, const platform::AdError&) {
        if (self) {
            self->OnInterstitialLoadFailed();
        }
    };
    // The SDK names no show in its callbacks: they belong to the one on screen now, if any.
    listener.onDisplayed = [self](const platform::AdInfo&) {
        if (self) {
            self->OnInterstitialDisplayed(self->interstitialOnScreen_);
        }
    };
    listener.onDisplayFailed = [self](const platform::AdError& error, const platform::AdInfo&) {
        if (self) {
            self->OnInterstitialDisplayFailed(self->interstitialOnScreen_, error);
        }
    };
    listener.onClicked = [self](const platform::AdInfo&) {
        if (self) {
            self->OnInterstitialClicked(self->interstitialOnScreen_);
        }
    };
    listener.onHidden = [self](const platform::AdInfo&) {
        if (self) {
            self->OnInterstitialHidden(self->interstitialOnScreen_);
        }
    };
    listener.onRevenuePaid = [self](const platform::AdInfo& info) {
        if (self) {
            self->OnRevenuePaid(info);
        }
    };
    interstitialListener_ = sdk.AddListener(platform::AdFormat::Interstitial, std::move(listener));
    // Loads after the listener is in place, so the result of this request is heard.
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    if (interstitialNext_.waiting) {
        return;  // a load is already on its way; this one would start a second chain
    }
    engine::Log::Debug("Load Full Ads");
    platform::MediationAds& sdk = Sdk();
    if (!sdk.IsInitialized()) {
        // A missing SDK counts as a failure, so the checks spread out as 2, 4, 8 and up to 64
        // seconds until it starts or OnSdkInitialized cancels the wait.
        ++interstitialRetryAttempt;
        ScheduleLoad(&AdsManager::interstitialNext_, RetryDelay(interstitialRetryAttempt),
                     &AdsManager::LoadInterstitial);
        return;
    }
    if (sdk.IsInterstitialReady(settings.interstitialUnitId)) {
        return;
    }
    sdk.LoadInterstitial(settings.interstitialUnitId);
    // Kept so that OnInterstitialLoaded can report how long the load took, in whole game seconds:
    // asked at 12 and loaded at 15 gives 3.
    tracking_timeLoadAds = GameSeconds();
}

void AdsManager::ShowAdUnit(Action actionDone, const std::string& position, Action hasAd, bool ignore_ads_interval) {
    // Wrapped before any gate, so that the ways out below that run the continuation are counted as
    // well. An empty action comes back empty and is caught by the next test.
    actionDone = AdAudit::Track(AdAudit::Kind::Interstitial, position, std::move(actionDone));
    if (!actionDone) {
        engine::Log::Error("ShowAdUnit needs a continuation");
        return;
    }
    // Only one full-screen ad of ours at a time: a request meanwhile goes on at once and
    // leaves the ad in progress, and its continuation, alone.
    if (interstitialPending_ || rewardedPending_) {
        actionDone();
        return;
    }
    forceAdsPosition = position;
    SetCanShowAOA(false);
    // IsDone is false without a preference store or before SetDone was called, and then the game
    // simply goes on without an ad.
    if (IsNoAds() || isDebug || !IsDone()) {
        engine::Log::Debug(std::string("check_noads_") + (IsNoAds() ? "True" : "False"));
        actionDone();
        return;
    }
    // Sent before the interval check, so it also counts requests that come too early to show an
    // ad.
    SendAttribution("af_inters_logicgame");
    if (!ignore_ads_interval && !doneAdsInterval) {
        engine::Log::Debug("miss time");
        SetCanShowAOA(true);
        actionDone();
        return;
    }
    if (Sdk().IsInterstitialReady(settings.interstitialUnitId)) {
        // Taken before the break starts, so that a second request during the break goes on at once
        // instead of starting another show.
        interstitialPending_ = true;
        if (showAdBreak) {
            showAdBreak();
        }
        After(kAdBreakSeconds, true,
              [actionDone = std::move(actionDone), hasAd = std::move(hasAd)](AdsManager& self) mutable {
                  // The continuation waits inside the delayed call until now; from here
                  // FinishInterstitial finds it in actionFullAds. The lambda is mutable so that it
                  // can move the action out rather than copy it.
                  self.actionFullAds = std::move(actionDone);
                  self.ShowInterstitialAfterBreak(hasAd);
              });
        return;
    }
    if (showFallbackInterstitial) {
        // The fallback takes over the continuation and becomes responsible for running it.
        showFallbackInterstitial(std::move(actionDone));
    } else {
        actionDone();
    }
}

void AdsManager::ShowInterstitialAfterBreak(const Action& hasAd) {
    engine::Log::Debug("ad ready, show ad");
    SendAttribution("af_inters_successfullyloaded");
    doneAdsInterval = false;
    isAdsShowing = true;
    if (hasAd) {
        hasAd();
    }
    interstitialOpened_ = false;
    const int showId = ++interstitialShowId_;
    // Stored before the SDK is asked to show, since its callbacks look up this number. 0 stands
    // for no interstitial on screen.
    interstitialOnScreen_ = showId;
    // A network that never answers must not hold the navigation: on real time, which stands
    // still while a full-screen card keeps the game in the background.
    After(kDisplayTimeout, true, [showId](AdsManager& self) {
        if (!self.interstitialOpened_) {
            self.OnInterstitialDisplayFailed(showId, {-1, "no answer from the network"});
        }
    });
    // A timer that let app-open ads back in during the break (the re-enable routine, the
    // rectangle's) must not let one follow this ad when the game comes back from it.
    SetCanShowAOA(false);
    Sdk().ShowInterstitial(settings.interstitialUnitId);
}

void AdsManager::OnInterstitialLoaded() {
    // A success ends the run of failures, so the next failed load waits 2 seconds again.
    interstitialRetryAttempt = 0;
    LogAdEvent("inter_ad", "InterstitialAdLoadedEvent");
    LogAdEvent("inter_ad",
               "InterstitialAdLoadedEvent_TimeLoad_" + std::to_string(GameSeconds() - tracking_timeLoadAds));
}

void AdsManager::OnInterstitialLoadFailed() {
    ++interstitialRetryAttempt;
    ScheduleLoad(&AdsManager::interstitialNext_, RetryDelay(interstitialRetryAttempt), &AdsManager::LoadInterstitial);
    LogAdEvent("inter_ad", "InterstitialAdLoadFailedEvent");
}

void AdsManager::OnInterstitialDisplayed(int show) {
    // SDK callbacks pass the number now on screen, so they are dropped when it is 0, after the
    // show has ended. The comparison matters for callers that kept an older number, such as the
    // timeout.
    if (show == 0 || show != interstitialOnScreen_) {
        return;
    }
    // Tells the pending timeout that the network has answered.
    interstitialOpened_ = true;
    if (hideAdBreak) {
        hideAdBreak();
    }
    SendAttribution("af_inters_displayed");
}

void AdsManager::OnInterstitialClicked(int show) {
    if (show == 0 || show != interstitialOnScreen_) {
        return;
    }
    LogAdEvent("inter_ad", "InterstitialAdClickEvent");
    LogAdEvent("inter_ad", "InterstitialAdClickEvent_" + forceAdsPosition);
}

// The shared end of a show that closed and one that failed, so the game's continuation runs either
// way. Clearing the show number first makes a second close or failure report for the same show a
// no-op.
void AdsManager::FinishInterstitial() {
    interstitialOnScreen_ = 0;  // whatever the network still says about it is stale
    if (actionFullAds) {
        // The pending flag falls before the continuation runs, because a continuation that asks
        // for another ad would otherwise be turned away as if this one were still in progress.
        interstitialPending_ = false;
        doneAdsInterval = false;
        WaitEndAdsInterval();
        RunAndClear(actionFullAds);
    }
    // A reward whose ad closed without earning it is dropped here, never granted by an
    // interstitial.
    if (!rewardedPending_) {
        actionRewarded = nullptr;
    }
    RestartAppOpenReenable();
    ScheduleLoad(&AdsManager::interstitialNext_, kReloadAfterAd, &AdsManager::LoadInterstitial);
}

void AdsManager::OnInterstitialHidden(int show) {
    if (show == 0 || show != interstitialOnScreen_) {
        return;
    }
    FinishInterstitial();
    LogAdEvent("inter_ad", "InterstitialAdClosedEvent");
    LogAdEvent("inter_ad", "InterstitialAdClosedEvent_" + forceAdsPosition);
}

void AdsManager::OnInterstitialDisplayFailed(int show, const platform::AdError& error) {
    if (show == 0 || show != interstitialOnScreen_) {
        return;
    }
    if (hideAdBreak) {
        hideAdBreak();
    }
    engine::Log::Debug("Interstitial failed to display with error code: " + error.ToString());
    FinishInterstitial();
    LogAdEvent("inter_ad", "InterstitialAdShowFailedEvent");
}

// Reads the interval when the wait begins, so a changed remote value applies from the next wait.
// Callers set doneAdsInterval to false first, which blocks interstitials that do not ignore the
// interval.
void AdsManager::WaitEndAdsInterval() {
    After(AdsInterval(), true, [](AdsManager& self) { self.doneAdsInterval = true; });
}

void AdsManager::CheckResetAdsInterval() {
    // Both full-screen formats set this flag when they show and their close handlers leave it set.
    // The first call after a show restarts the interval from that moment, and further calls do
    // nothing until the next show.
    if (!isAdsShowing) {
        return;
    }
    engine::Log::Debug("Reset AdsShowing");
    doneAdsInterval = false;
    isAdsShowing = false;
    WaitEndAdsInterval();
}

// ---- rewarded

void AdsManager::InitializeRewardedAds() {
    platform::MediationAds& sdk = Sdk();
    if (rewardedListener_ != 0) {
        sdk.RemoveListener(rewardedListener_);
    }
    const engine::Ref<AdsManager> self(this);
    platform::AdListener listener;
    listener.onLoaded = [self](const platform::AdInfo&) {
        if (self) {
            self->rewardedRetryAttempt = 0;
            self->LogAdEvent("reward_ad", "RewardedVideoAdLoadSuccessEvent");
        }
    };
    listener.onLoadFailed = [self](const std::string&, const platform::AdError&) {
        if (self) {
            ++self->rewardedRetryAttempt;
            // The count was raised just above, so the first failure waits 2 seconds. If a load is
            // already waiting, it keeps its earlier delay.
            self->ScheduleLoad(&AdsManager::rewardedNext_, RetryDelay(self->rewardedRetryAttempt),
                               &AdsManager::LoadRewardedAd);
            self->LogAdEvent("reward_ad", "RewardedVideoAdLoadFailedEvent");
        }
    };
    listener.onDisplayed = [self](const platform::AdInfo&) {
        if (self) {
            self->OnRewardedDisplayed();
        }
    };
    listener.onDisplayFailed = [self](const platform::AdError&, const platform::AdInfo&) {
        if (self) {
            self->OnRewardedDisplayFailed();
        }
    };
    listener.onClicked = [](const platform::AdInfo&) { engine::Log::Debug("Rewarded ad clicked"); };
    listener.onHidden = [self](const platform::AdInfo&) {
        if (self) {
            self->OnRewardedHidden();
        }
    };
    listener.onRevenuePaid = [self](const platform::AdInfo& info) {
        if (self) {
            self->OnRevenuePaid(info);
        }
    };
    listener.onRewardReceived = [self](const platform::AdInfo&) {
        if (self) {
            self->OnRewardReceived();
        }
    };
    rewardedListener_ = sdk.AddListener(platform::AdFormat::Rewarded, std::move(listener));
    // Goes through the slot rather than loading directly, so a repeated initialisation leaves a
    // load that is already waiting in place.
    ScheduleLoad(&AdsManager::rewardedNext_, 0.3, &AdsManager::LoadRewardedAd);
}

void AdsManager::LoadRewardedAd() {
    if (rewardedNext_.waiting) {
        return;  // a load is already on its way
    }
    platform::MediationAds& sdk = Sdk();
    // Unlike the interstitial, this schedules no retry while the SDK is not started:
    // OnSdkInitialized begins the rewarded loads itself. An ad that is already loaded is kept.
    if (sdk.IsInitialized() && !sdk.IsRewardedReady(settings.rewardedUnitId)) {
        sdk.LoadRewarded(settings.rewardedUnitId);
    }
}

void AdsManager::ShowRewardVideo(Action actionDone, const std::string& position) {
    actionDone = AdAudit::Track(AdAudit::Kind::Rewarded, position, std::move(actionDone));
    // Debug mode grants the reward at once, without an ad or any of the checks below.
    if (isDebug) {
        if (actionDone) {
            actionDone();
        }
        return;
    }
    // One full-screen ad at a time; a second rewarded request earns nothing.
    if (rewardedPending_) {
        return;
    }
    // An interstitial's ad break is on: no rewarded ad now, and the player is told so, as when
    // none is ready.
    if (interstitialPending_) {
        ShowMessage(kAdsNotReadyMessage);
        return;
    }
    SetCanShowAOA(false);
    rewardAdsPosition = position;
    SendAttribution("af_rewarded_logicgame");
    if (Sdk().IsRewardedReady(settings.rewardedUnitId)) {
        SendAttribution("af_rewarded_successfullyloaded");
        // Replaces a reward left from an earlier ad that closed unearned, so a later report can
        // grant only this one.
        actionRewarded = std::move(actionDone);
        isAdsShowing = true;
        rewardedPending_ = true;
        rewardedOpened_ = false;
        const int showId = ++rewardedShowId_;
        After(kDisplayTimeout, true, [showId](AdsManager& self) {
            // All three tests are needed: the show may have failed already, it may have opened, or
            // a newer one may be running. If show 4 failed and show 5 is opening, the timer of 4
            // sees 5 and leaves it alone.
            if (self.rewardedPending_ && !self.rewardedOpened_ && self.rewardedShowId_ == showId) {
                self.OnRewardedDisplayFailed();
            }
        });
        Sdk().ShowRewarded(settings.rewardedUnitId);
        return;
    }
    // No ad will be shown, so the block on app-open ads set above is lifted right away.
    SetCanShowAOA(true);
    ShowMessage(kAdsNotReadyMessage);
    if (CheckInternet()) {
        LogAdEvent("reward_ad", "RewardedVideoAdNotReady_InternetReady");
    } else {
        ShowMessage("No internet connection!");
        LogAdEvent("reward_ad", "RewardedVideoAdNotReady_InternetNotReady");
    }
}

void AdsManager::OnRewardedDisplayed() {
    rewardedOpened_ = true;
    SendAttribution("af_rewarded_displayed");
    // The next ad is asked for while this one plays. When the close asks again, ScheduleLoad
    // ignores it if this load is still waiting, and LoadRewardedAd skips it if an ad is ready.
    ScheduleLoad(&AdsManager::rewardedNext_, kReloadAfterAd, &AdsManager::LoadRewardedAd);
    LogAdEvent("reward_ad", "RewardedVideoAdDisplayedEvent");
}

// Reached from the SDK's failure report or from the timeout. It frees the full-screen slot and
// arranges the next load, but does not run the reward.
void AdsManager::OnRewardedDisplayFailed() {
    rewardedPending_ = false;
    ScheduleLoad(&AdsManager::rewardedNext_, kReloadAfterAd, &AdsManager::LoadRewardedAd);
    RestartAppOpenReenable();
    LogAdEvent("reward_ad", "RewardedVideoAdShowFailedEvent");
}

void AdsManager::OnRewardedHidden() {
    // The reward, if still unearned, stays until the next interstitial closes or the next
    // rewarded request replaces it: some networks report the reward just after the close.
    rewardedPending_ = false;
    ScheduleLoad(&AdsManager::rewardedNext_, kReloadAfterAd, &AdsManager::LoadRewardedAd);
    RestartAppOpenReenable();
    LogAdEvent("reward_ad", "RewardedVideoAdDismissedEvent");
}

void AdsManager::OnRewardReceived() {
    if (actionRewarded) {
        // Taken now, so that a second reward report or a later request cannot run it again.
        auto reward = std::make_shared<Action>(std::move(actionRewarded));
        actionRewarded = nullptr;
        // The reward runs after a short real-time wait. Since it has left actionRewarded, an
        // interstitial that closes meanwhile cannot drop it.
        After(kWaitRewarded, true, [reward](AdsManager&) { RunAndClear(*reward); });
    }
    // An earned reward also restarts the interstitial pacing, so an interstitial does not follow
    // straight after a rewarded ad unless the request ignores the interval.
    doneAdsInterval = false;
    WaitEndAdsInterval();
    LogAdEvent("reward_ad", "RewardedVideoAdRewardedEvent");
    LogAdEvent("reward_ad", "RewardedVideoAdRewardedEvent_" + rewardAdsPosition);
}

// ---- gates and helpers

void AdsManager::SetDone() {
    // Without a preference store nothing is recorded, and IsDone goes on answering false.
    if (engine::PreferenceStore* prefs = runtime().prefs(); prefs != nullptr) {
        prefs->SetInt(kDoneAdsKey, 1);
        prefs->Save();
    }
}

bool AdsManager::IsDone() const {
    const engine::PreferenceStore* prefs = runtime().prefs();
    return prefs != nullptr && prefs->GetInt(kDoneAdsKey, 0) == 1;
}

bool AdsManager::IsNoAds() const {
    const engine::PreferenceStore* prefs = runtime().prefs();
    // Any value other than 0 turns ads off, while a missing store or key leaves them on.
    // ShowAdUnit asks this; ShowRewardVideo does not, so rewarded ads remain available.
    return prefs != nullptr && prefs->GetInt(kNoAdsKey, 0) != 0;
}

bool AdsManager::CheckInternet() const {
    return platform::Services::Network().Current() != platform::Reachability::Status::NotReachable;
}

void AdsManager::ShowMessage(const std::string& msg) { platform::Services::Toasts().Show(msg); }

void AdsManager::ReinitAdSdk() {
    platform::MediationAds& sdk = Sdk();
    // Starts the SDK only when the network is reachable and it is not running yet. The callback
    // set in OnCreate is still registered and carries on from there.
    if (CheckInternet() && !sdk.IsInitialized()) {
        sdk.SetSdkKey(settings.sdkKey);
        sdk.Initialize();
    }
}

void AdsManager::TryInitAndRequestAd() {
    ReinitAdSdk();
    // If the SDK is still starting, the rewarded load does nothing and the interstitial one waits
    // in its slot; OnSdkInitialized then cancels that wait and loads both.
    LoadRewardedAd();
    LoadInterstitial();
    InitializeBannerAds();
}

void AdsManager::SetCanShowAOA(bool value) const {
    // The app-open side is reached through optional hooks, so the manager also works when nobody
    // has set them.
    if (setCanShowAOA) {
        setCanShowAOA(value);
    }
}

void AdsManager::RestartAppOpenReenable() const {
    if (restartAppOpenReenable) {
        restartAppOpenReenable();
    }
}

void AdsManager::LogAdEvent(const std::string& eventName, const std::string& placement,
                            const std::string& error) const {
    // Without an analytics manager the event is dropped, which keeps ad callbacks independent of
    // it.
    if (AnalyticsManager::instance != nullptr) {
        AnalyticsManager::instance->LogAdsEvent(eventName, placement, error);
    }
}

int AdsManager::AdsInterval() const {
    return RemoteConfigControl::instance != nullptr ? RemoteConfigControl::instance->ads_interval_android
                                                    : kDefaultAdsInterval;
}

bool AdsManager::MrecOn() const {
    // The rectangle is on by default: only a present configuration with the value 0 turns it off.
    return RemoteConfigControl::instance == nullptr || RemoteConfigControl::instance->android_mrec_on != 0;
}

// Cuts off the fraction, so load times are reported in whole seconds.
int AdsManager::GameSeconds() const { return static_cast<int>(runtime().time().time); }

void AdsManager::OnRevenuePaid(const platform::AdInfo& info) const {
    // This runs inside an SDK callback, so nothing thrown while reporting may travel back into the
    // SDK; it is logged and the ad flow goes on.
    try {
        const platform::AnalyticsParameters parameters{
            {"ad_platform", settings.mediationPlatform},
            {"ad_source", info.networkName},
            {"ad_unit_name", info.adUnitId},
            {"ad_format", info.format},
            {"value", info.revenue},
            {"currency", std::string("USD")},
        };
        platform::AnalyticsService& analytics = platform::Services::Analytics();
        analytics.LogEvent("ad_impression", parameters);
        // The same parameters go out under a second event name, so a change to them affects both
        // events.
        analytics.LogEvent("ad_impression_abi", parameters);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Ad revenue report failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Ad revenue report failed");
    }
}

// ---- banner

void AdsManager::InitializeBannerAds() {
    if (isDebug) {
        return;
    }
    // Every re-initialisation replaces the earlier registration, so a load is heard once.
    RemoveListen();
    const engine::Ref<AdsManager> self(this);
    platform::AdListener listener;
    listener.onLoaded = [self](const platform::AdInfo& info) {
        if (self) {
            self->bannerRetryAttempt = 0;
            engine::Log::Debug("Banner Loaded:" + info.adUnitId);
            self->LogAdEvent("banner_ad", "banner_loaded");
        }
    };
    listener.onLoadFailed = [self](const std::string&, const platform::AdError& error) {
        if (self) {
            ++self->bannerRetryAttempt;
            // The retry creates the banner anew through DelayInitBanner rather than asking for a
            // load alone.
            self->ScheduleLoad(&AdsManager::bannerNext_, RetryDelay(self->bannerRetryAttempt),
                               &AdsManager::DelayInitBanner);
            self->LogAdEvent("banner_ad", "banner_load_fail", error.message);
        }
    };
    listener.onRevenuePaid = [self](const platform::AdInfo& info) {
        if (self) {
            self->OnRevenuePaid(info);
        }
    };
    bannerListener_ = Sdk().AddListener(platform::AdFormat::Banner, std::move(listener));
    // While a retry waits, the banner is created when it comes due.
    ScheduleLoad(&AdsManager::bannerNext_, 0.5, &AdsManager::DelayInitBanner);
}

// Runs when the banner slot comes due, both for the first banner and for retries, and ends by
// showing it, so a retry also brings back a banner that was hidden meanwhile.
void AdsManager::DelayInitBanner() {
    platform::MediationAds& sdk = Sdk();
    const std::string& unit = settings.bannerUnitId;
    sdk.CreateBanner(unit, platform::BannerPosition::TopCenter);
    sdk.SetBannerExtraParameter(unit, "adaptive_banner", "false");
    sdk.SetBannerWidth(unit, 320.0f);
    sdk.SetBannerBackgroundColor(unit, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    sdk.ShowBanner(unit);
}

void AdsManager::ShowBanner() { Sdk().ShowBanner(settings.bannerUnitId); }

void AdsManager::HideBanner() { Sdk().HideBanner(settings.bannerUnitId); }

void AdsManager::ToggleBannerVisibility() {
    if (isBannerShowing) {
        HideBanner();
    } else {
        ShowBanner();
    }
    isBannerShowing = !isBannerShowing;
}

void AdsManager::RemoveListen() {
    if (bannerListener_ != 0) {
        Sdk().RemoveListener(bannerListener_);
        // Zeroed so that a repeated call, or OnDestroy later, does not remove the same id twice.
        bannerListener_ = 0;
    }
}

void AdsManager::CheckBanner() {
    // Needed although InitializeBannerAds removes the listener too: in debug mode that method
    // returns before doing so, and the old listener would stay.
    RemoveListen();
    InitializeBannerAds();
}

// ---- medium rectangle

void AdsManager::InitializeMRecAds() {
    // Tested before anything is registered, so a rectangle that is turned off costs no listener
    // and no load.
    if (!MrecOn()) {
        return;
    }
    RemoveListenMRECS();
    const engine::Ref<AdsManager> self(this);
    platform::AdListener listener;
    listener.onLoaded = [self](const platform::AdInfo&) {
        if (self) {
            self->mrecsRetryAttempt = 0;
        }
    };
    listener.onLoadFailed = [self](const std::string&, const platform::AdError&) {
        if (self) {
            ++self->mrecsRetryAttempt;
            self->ScheduleLoad(&AdsManager::mrecNext_, RetryDelay(self->mrecsRetryAttempt),
                               &AdsManager::DelayInitMrecs);
        }
    };
    listener.onClicked = [](const platform::AdInfo&) {};
    listener.onRevenuePaid = [self](const platform::AdInfo& info) {
        if (self) {
            self->OnRevenuePaid(info);
        }
    };
    mrecListener_ = Sdk().AddListener(platform::AdFormat::Mrec, std::move(listener));
    // Creation waits 2 seconds, behind the 0.3 of the rewarded load and the 0.5 of the banner, so
    // the first requests do not all start together.
    ScheduleLoad(&AdsManager::mrecNext_, 2.0, &AdsManager::DelayInitMrecs);
}

void AdsManager::DelayInitMrecs() { Sdk().CreateMrec(settings.mrecUnitId, platform::MrecPosition::CenterLeft); }

void AdsManager::ShowMRECs() {
    if (!MrecOn()) {
        return;
    }
    // The banner gives way while the rectangle is up, and app-open ads are held back; HideMRECs
    // undoes both.
    HideBanner();
    SetCanShowAOA(false);
    Sdk().ShowMrec(settings.mrecUnitId);
}

void AdsManager::HideMRECs() {
    if (!MrecOn()) {
        return;
    }
    // App-open ads come back one game second after the rectangle goes, not at once. The call is
    // tied to the manager, so it lapses if the manager is destroyed first.
    After(1.0, false, [](AdsManager& m) { m.SetOnHideMRECCanShowAOA(); });
    Sdk().HideMrec(settings.mrecUnitId);
    ShowBanner();
}

void AdsManager::SetOnHideMRECCanShowAOA() { SetCanShowAOA(true); }

void AdsManager::RemoveListenMRECS() {
    if (mrecListener_ != 0) {
        Sdk().RemoveListener(mrecListener_);
        mrecListener_ = 0;
    }
}

void AdsManager::CheckMRECS() {
    // Removed here as well because InitializeMRecAds returns early when the rectangle is off,
    // which would leave the old listener registered after the configuration turned it off.
    RemoveListenMRECS();
    InitializeMRecAds();
}
