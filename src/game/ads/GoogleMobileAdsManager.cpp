// Loading, pacing and showing the fallback interstitial.
#include "game/ads/GoogleMobileAdsManager.h"

#include "game/core/ServiceInstance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/PopupAdBreak.h"
#include "game/core/UIManager.h"
#include "game/services/RemoteConfigControl.h"
#include "platform/Services.h"

using platform::SecondAdNetwork;

namespace {

// Looks the UIManager up and never creates one. Without a current runtime or without that
// component in the scene the result is null, so ShowAdBreak and HideAdBreak then do nothing.
UIManager* UiManagerIfAny() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime == nullptr ? nullptr : runtime->scene().FindComponent<UIManager>();
}

}  // namespace

void GoogleMobileAdsManager::OnCreate() {
    // A later duplicate stops here, before it could clear the static actionFullAds, which may hold
    // the first manager's waiting continuation, or start a load of its own.
    if (!ClaimServiceInstance(instance, *this)) {
        return;
    }
    actionFullAds = nullptr;
    // The network reports its start-up, but nothing here waits for it.
    platform::Services::SecondNetwork().Initialize([] {});
    RequestAndLoadInterstitialAd();
}

void GoogleMobileAdsManager::OnDestroy() {
    // A duplicate that is destroyed must not clear the pointer of the manager that did register.
    if (instance == this) {
        instance = nullptr;
    }
}

// Drops the held ad, then asks for a new one. OnCreate, the retry after a failed load and FinishAd
// all come through here, so two loads can overlap; loadRun_ decides which answer counts.
void GoogleMobileAdsManager::RequestAndLoadInterstitialAd() {
    DestroyInterstitialAd();
    SecondAdNetwork::AdRequest request;
    request.keywords.push_back(requestKeyword);
    const int run = ++loadRun_;
    const engine::Ref<GoogleMobileAdsManager> self(this);
    platform::Services::SecondNetwork().LoadInterstitialAd(
        adUnitId, request,
        [self, run](std::shared_ptr<SecondAdNetwork::Ad> ad, std::optional<platform::AdError> error) {
            // The answer may come after this component is gone or after a newer load began. With
            // loadRun_ at 5, the answer to run 4 is dropped and schedules no retry either.
            if (!self || run != self->loadRun_) {
                return;
            }
            GoogleMobileAdsManager& me = *self;
            if (ad && !error) {
                me.interstitialRetryAttempt = 0;
                me.interstitialAd = ad;
                // The handlers keep the raw pointer only to compare it with showing_. Capturing
                // the shared pointer would make the ad own itself through its own handlers.
                const SecondAdNetwork::Ad* key = ad.get();
                ad->AddClosedHandler([self, key] {
                    if (self) {
                        self->OnAdClosed(key);
                    }
                });
                ad->AddFailedToShowHandler([self, key](const platform::AdError& failure) {
                    if (self) {
                        self->OnAdFailedToShow(key, failure.ToString());
                    }
                });
                ad->AddOpenedHandler([self, key] {
                    // Only the ad being shown may set opened_, which disarms the timeout guard in
                    // ShowAfterBreak.
                    if (self && self->showing_ == key) {
                        self->opened_ = true;
                    }
                });
                return;
            }
            me.PrintStatus("interstitial ad failed to load an ad with error : " +
                           (error ? error->ToString() : std::string("no ad")));
            ++me.interstitialRetryAttempt;
            // The wait doubles with each consecutive failure: 2 after the first, 4 after the
            // second, up to 64 from the sixth on. A successful load sets the count back to 0.
            const double delay = std::pow(2.0, std::min(6, me.interstitialRetryAttempt));
            me.runtime().tweens().After(
                delay,
                [self] {
                    if (self) {
                        self->RequestAndLoadInterstitialAd();
                    }
                },
                me.Life());
        });
}

// Ends in one of four ways: already pending, gate closed, ad break started, or no ad ready. Only
// the third keeps the continuation for later; the others run it before returning.
void GoogleMobileAdsManager::ShowInterstitialAd(Action actionDone) {
    if (pending_) {
        if (actionDone) {
            actionDone();
        }
        return;
    }
    if (!doneAdsInterval) {
        AllowAppOpenAds();
        if (actionDone) {
            actionDone();
        }
        return;
    }
    if (interstitialAd && interstitialAd->CanShow()) {
        // Set before the break starts, so a second request during the break takes the first branch
        // and cannot schedule another show.
        pending_ = true;
        ShowAdBreak();
        runtime().tweens().DelayedCall(
            kAdBreakSeconds,
            [this, action = std::move(actionDone)]() mutable {
                // The gate closes when the break ends, not when the request is accepted. The
                // continuation must be stored before ShowAfterBreak, because that call can fail at
                // once and FinishAd then takes it from actionFullAds.
                doneAdsInterval = false;
                actionFullAds = std::move(action);
                ShowAfterBreak();
            },
            Life());
        return;
    }
    if (actionDone) {
        actionDone();
    }
    AllowAppOpenAds();
}

void GoogleMobileAdsManager::ShowAfterBreak() {
    // This local reference keeps the ad alive through Show even if interstitialAd is reset
    // meanwhile.
    const std::shared_ptr<SecondAdNetwork::Ad> ad = interstitialAd;
    if (!ad) {
        // Destroyed during the break: nothing to show, so it failed to show.
        showing_ = nullptr;
        OnAdFailedToShow(nullptr, "no interstitial to show");
        return;
    }
    // Set before Show, since the ad's handlers ignore events whose key differs from showing_.
    showing_ = ad.get();
    opened_ = false;
    // The show, not the ad's address: a later ad may be made where this one was.
    const int show = ++showCount_;
    runtime().tweens().DelayedCall(
        kDisplayTimeout,
        [this, show] {
            // If show 3 closed and show 4 is running, the guard of show 3 finds showCount_ at 4
            // and does nothing.
            if (showCount_ == show && showing_ != nullptr && !opened_) {
                OnAdFailedToShow(showing_, "the ad neither opened nor failed in time");
            }
        },
        Life());
    // Nothing let back in during the break may let an app-open ad follow this one.
    if (AppOpenAdManager::instance != nullptr) {
        AppOpenAdManager::instance->canShowAOA = false;
    }
    ad->Show();
}

void GoogleMobileAdsManager::OnAdClosed(const SecondAdNetwork::Ad* ad) {
    // Drops events of other ads and repeats: the first close or failure clears showing_, so a
    // second event with the same key no longer matches. pending_ covers the case where both
    // pointers are null.
    if (ad != showing_ || !pending_) {
        return;
    }
    showing_ = nullptr;
    HideAdBreak();
    FinishAd();
    RestartAppOpenReenable();
}

// Shared by the network's failure event, the display timeout and an ad lost during the break.
// Unlike a close, which goes through SetCanShowAOA, a failure sets canShowAOA back to true
// directly.
void GoogleMobileAdsManager::OnAdFailedToShow(const SecondAdNetwork::Ad* ad, const std::string& message) {
    if (ad != showing_ || !pending_) {
        return;
    }
    showing_ = nullptr;
    PrintStatus("interstitial ad failed to show with error : " + message);
    HideAdBreak();
    FinishAd();
    AllowAppOpenAds();
}

void GoogleMobileAdsManager::FinishAd() {
    // Cleared before the continuation runs, so a request made from inside it is judged by the
    // interval gate and not turned away as pending.
    pending_ = false;
    // The exchange empties the static before the call, so the continuation cannot run twice and
    // anything stored during the call is not wiped afterwards.
    if (Action action = std::exchange(actionFullAds, nullptr)) {
        doneAdsInterval = false;
        WaitEndAdsInterval();
        action();
    }
    const engine::Ref<GoogleMobileAdsManager> self(this);
    // The load is delayed, and it also destroys the ad just used, so that does not happen inside
    // the ad's own event handler.
    runtime().tweens().After(
        kReloadAfterAd,
        [self] {
            if (self) {
                self->RequestAndLoadInterstitialAd();
            }
        },
        Life());
}

void GoogleMobileAdsManager::SetAdsInterval() {
    doneAdsInterval = false;
    WaitEndAdsInterval();
}

void GoogleMobileAdsManager::WaitEndAdsInterval() {
    // Each wait outdates the earlier ones. With an interval of 25, waits started at 0 s and 10 s
    // leave the gate closed at 25 s, where run 1 is no longer the newest, and open it at 35 s.
    const int run = ++intervalRun_;
    runtime().tweens().DelayedCall(
        static_cast<double>(AdsInterval()),
        [this, run] {
            if (run == intervalRun_) {
                doneAdsInterval = true;
            }
        },
        Life());
}

void GoogleMobileAdsManager::DestroyInterstitialAd() {
    // May be called with no ad held. Resetting the pointer is what tells ShowInterstitialAd and
    // ShowAfterBreak that nothing is loaded.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
}

void GoogleMobileAdsManager::PrintStatus(const std::string& message) const { engine::Log::Error(message); }

void GoogleMobileAdsManager::AllowAppOpenAds() {
    if (AppOpenAdManager::instance != nullptr) {
        AppOpenAdManager::instance->canShowAOA = true;
    }
}

void GoogleMobileAdsManager::RestartAppOpenReenable() {
    if (AppOpenAdManager::instance != nullptr) {
        AppOpenAdManager::instance->SetCanShowAOA();
    }
}

// The popup belongs to the main scene; outside it (the loading scene, a scene change) there is
// none to show, and no UIManager is made up for it.
void GoogleMobileAdsManager::ShowAdBreak() {
    if (UIManager* ui = UiManagerIfAny()) {
        ui->ShowPopup<PopupAdBreak>();
    }
}

void GoogleMobileAdsManager::HideAdBreak() {
    if (UIManager* ui = UiManagerIfAny()) {
        ui->HidePopup<PopupAdBreak>();
    }
}

int GoogleMobileAdsManager::AdsInterval() const {
    return RemoteConfigControl::instance != nullptr ? RemoteConfigControl::instance->ads_interval_android
                                                    : kDefaultAdsInterval;
}
