// The app-open ad manager: loading with up to three attempts, the spacing and pause gates, the
// show with its one continuation, and the re-enable routine.
#include "game/ads/AppOpenAdManager.h"

#include "game/ads/AdAudit.h"
#include "game/core/ServiceInstance.h"

#include <chrono>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/ads/AdsManager.h"
#include "platform/Services.h"

using platform::SecondAdNetwork;

void AppOpenAdManager::OnCreate() {
    if (!ClaimServiceInstance(instance, *this)) {
        return;
    }
    actionFullAds = nullptr;
    subscription_ = RemoteConfigControl::Subscribe(*this);
    LoadAd();
}

void AppOpenAdManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        actionFullAds = nullptr;
    }
}

double AppOpenAdManager::SecondsSince(engine::WallClock::TimePoint then) {
    const auto now = engine::Runtime::Current().wallClock().NowUtc();
    return std::chrono::duration<double>(now - then).count();
}

void AppOpenAdManager::LoadAd() {
    // One load at a time: a second request while one is on its way would only duplicate it.
    if (IsAdAvailable() || loading_) {
        return;
    }
    loading_ = true;
    const int run = ++loadRun_;
    // A network that never answers must not hold the flag for the rest of the run. Real time
    // stands still in the background, where nothing could be shown anyway.
    runtime().tweens().DelayedCall(
        kLoadTimeout, [this, run] { GiveUpLoad(run); }, Life());
    const SecondAdNetwork::AdRequest request;
    platform::Services::SecondNetwork().LoadAppOpenAd(
        adUnitId, SecondAdNetwork::Orientation::Portrait, request,
        [life = Life(), this, run](std::shared_ptr<SecondAdNetwork::Ad> loaded,
                                   std::optional<platform::AdError> error) {
            if (life->alive && run == loadRun_ && loading_) {
                OnLoaded(std::move(loaded), std::move(error));
            }
        });
}

void AppOpenAdManager::GiveUpLoad(int run) {
    if (!loading_ || run != loadRun_) {
        return;  // answered in time
    }
    ++loadRun_;  // its answer, should it still come, is dropped
    OnLoaded(nullptr,
             platform::AdError{-1, "no answer within " + std::to_string(static_cast<int>(kLoadTimeout)) + " s"});
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<SecondAdNetwork::Ad> loaded, std::optional<platform::AdError> error) {
    loading_ = false;
    if (AdsManager::instance != nullptr && AdsManager::instance->isDebug) {
        return;
    }
    if (error || !loaded) {
        engine::Log::Warning("Failed to load the ad. (reason: " + (error ? error->message : std::string("no ad")) +
                             ")");
        ++tierIndex;
        if (tierIndex <= kMaxLoadAttempts) {
            LoadAd();
        } else {
            // Left until the next launch: no trigger loads again once every attempt failed.
            tierIndex = 1;
        }
        return;
    }
    ad = std::move(loaded);
    tierIndex = 1;
    // A continuation still waiting belongs to an ad on screen and must run when it ends.
    if (!IsShowPending()) {
        actionFullAds = nullptr;
    }
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (ad == nullptr) {
        return false;
    }
    return !m_CloseAdsTime || SecondsSince(*m_CloseAdsTime) > m_AoaTimeBetweenStep;
}

void AppOpenAdManager::OnPause(bool paused) {
    if (paused) {
        m_StartPauseTime = engine::Runtime::Current().wallClock().NowUtc();
        return;
    }
    if (canShowAOA && m_StartPauseTime && SecondsSince(*m_StartPauseTime) > m_AoaPauseTimeNeedToShowAds) {
        ShowAdIfAvailable([] {});
    }
}

void AppOpenAdManager::ShowAdIfAvailable(Action actionDone) {
    actionDone = AdAudit::Track(AdAudit::Kind::AppOpen, "app-open", std::move(actionDone));
    // The ad on screen keeps its own continuation; this request goes on at once.
    if (IsShowPending()) {
        if (actionDone) {
            actionDone();
        }
        return;
    }
    const bool switchedOff = RemoteConfigControl::instance != nullptr && RemoteConfigControl::instance->appOpenAds == 0;
    engine::PreferenceStore* prefs = runtime().prefs();
    const bool noAds = prefs != nullptr && prefs->GetInt(kNoAdsKey, 0) != 0;
    if (switchedOff || noAds || isShowingAd || !IsAdAvailable()) {
        if (actionDone) {
            actionDone();
        }
        return;
    }

    shownAd_ = ad;
    const SecondAdNetwork::Ad* key = shownAd_.get();
    const engine::LifeToken life = Life();
    // The network delivers these on the main thread through the dispatcher.
    shownAd_->AddClosedHandler([life, this, key] {
        if (life->alive) {
            HandleClosed(key);
        }
    });
    shownAd_->AddFailedToShowHandler([life, this, key](const platform::AdError&) {
        if (life->alive) {
            HandleFailedToShow(key);
        }
    });
    shownAd_->AddOpenedHandler([life, this, key] {
        if (life->alive) {
            HandleOpened(key);
        }
    });
    shownAd_->AddPaidHandler([life, this, key](const SecondAdNetwork::AdValue&) {
        if (life->alive) {
            HandlePaid(key);
        }
    });
    actionFullAds = std::move(actionDone);
    openTimeoutRoutine_.Stop();
    openTimeoutRoutine_ = StartRoutine(OpenTimeout());
    // Keep the ad alive through Show: a synchronous failure may end the show inside the call.
    const std::shared_ptr<SecondAdNetwork::Ad> showing = shownAd_;
    showing->Show();
}

void AppOpenAdManager::RunActionFullAds() {
    if (Action action = std::exchange(actionFullAds, nullptr)) {
        action();
    }
}

void AppOpenAdManager::EndShow() {
    shownAd_ = nullptr;
    openTimeoutRoutine_.Stop();
}

void AppOpenAdManager::HandleClosed(const SecondAdNetwork::Ad* from) {
    if (from != shownAd_.get()) {
        return;
    }
    EndShow();
    ad = nullptr;
    isShowingAd = false;
    m_CloseAdsTime = engine::Runtime::Current().wallClock().NowUtc();
    RunActionFullAds();
    LoadAd();
}

void AppOpenAdManager::HandleFailedToShow(const SecondAdNetwork::Ad* from) {
    if (from != shownAd_.get()) {
        return;
    }
    EndShow();
    ad = nullptr;
    isShowingAd = false;
    RunActionFullAds();
    LoadAd();
}

void AppOpenAdManager::HandleOpened(const SecondAdNetwork::Ad* from) {
    if (from != shownAd_.get()) {
        return;
    }
    openTimeoutRoutine_.Stop();
    engine::Log::Debug("Displayed app open ad");
    isShowingAd = true;
}

void AppOpenAdManager::HandlePaid(const SecondAdNetwork::Ad* from) {
    if (from != shownAd_.get()) {
        return;
    }
    RunActionFullAds();
}

engine::Routine AppOpenAdManager::OpenTimeout() {
    // Game real time stands still in the background, where a shown ad keeps the game; so this
    // counts only time the game runs while the network stays silent.
    co_await engine::WaitRealSeconds{kShowTimeout};
    openTimeoutRoutine_ = engine::RoutineHandle{};  // this routine ends here; nothing may stop it midway
    if (IsShowPending() && !isShowingAd) {
        engine::Log::Warning("App open ad did not open in time");
        HandleFailedToShow(shownAd_.get());
    }
}

void AppOpenAdManager::SetCanShowAOA() {
    changeStateRoutine_.Stop();
    changeStateRoutine_ = StartRoutine(I_ChangeState());
}

engine::Routine AppOpenAdManager::I_ChangeState() {
    co_await engine::WaitRealSeconds{m_AoaTimeNeedToChangeFlag};
    canShowAOA = true;
}

void AppOpenAdManager::UpdateRemoteConfigs(double timeBetweenStep, double pauseTimeNeedToShowAds,
                                           double timeNeedToChangeFlag) {
    m_AoaTimeBetweenStep = timeBetweenStep;
    m_AoaPauseTimeNeedToShowAds = pauseTimeNeedToShowAds;
    m_AoaTimeNeedToChangeFlag = timeNeedToChangeFlag;
}
