// App-open ads of the second ad network: one shown at the end of the loading screen and one
// when the player comes back after a long enough pause. Every other full-screen ad and system
// dialog also sends the game to the background, so offers on resume are gated by canShowAOA,
// which the other ad managers switch off before their own ads and which the re-enable routine
// I_ChangeState switches on again a fixed real-time delay after them.
//
// Every ShowAdIfAvailable continuation runs exactly once: at once when nothing is shown, or
// when the shown ad is paid, closed or fails to show, whichever comes first. A request made
// while an app-open ad is pending or on screen runs its own continuation at once and leaves
// the ad on screen alone; an ad asked to show that neither opens nor fails within 10 s of
// game real time counts as failed to show. One load runs at a time; a load the network leaves
// unanswered for 60 s of real time counts as a failed attempt, and its late answer is dropped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/services/RemoteConfigControl.h"
#include "platform/AdSettings.h"
#include "platform/SecondAdNetwork.h"

class AppOpenAdManager : public engine::Component, public RemoteConfigControl::Listener {
public:
    using Action = std::function<void()>;

    static constexpr const char* kNoAdsKey = "NoAds";  // not the "Noads" of the interstitials
    static constexpr int kMaxLoadAttempts = 3;
    static constexpr double kShowTimeout = 10.0;  // real seconds an ad asked to show may stay silent
    static constexpr double kLoadTimeout = 60.0;  // real seconds a load may stay unanswered

    // The first one created registers itself and survives scene loads; a later one destroys
    // its own object. Null before the first and after it is gone.
    static inline AppOpenAdManager* instance = nullptr;
    // Continuation of the app-open ad on screen.
    static inline Action actionFullAds;

    // ---- set in the scene: the app-open unit of the second network (from content/settings.json)
    std::string adUnitId = platform::AdSettings{}.appOpenUnitId;

    // ---- state
    std::shared_ptr<platform::SecondAdNetwork::Ad> ad;  // the ad ready to show
    bool isShowingAd = false;
    int tierIndex = 1;  // load attempt, 1 to kMaxLoadAttempts
    // When the last app-open ad closed; none means never, so the spacing is met at once.
    std::optional<engine::WallClock::TimePoint> m_CloseAdsTime;
    std::optional<engine::WallClock::TimePoint> m_StartPauseTime;
    bool canShowAOA = false;                    // app-open ads may be offered on resume
    double m_AoaTimeBetweenStep = 15.0;         // seconds from one ad's close to the next ad
    double m_AoaPauseTimeNeedToShowAds = 15.0;  // seconds of pause before an offer on resume
    double m_AoaTimeNeedToChangeFlag = 10.0;    // real seconds of the re-enable routine

    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;

    // Requests an app-open ad unless one is available.
    void LoadAd();
    // A loaded ad whose spacing since the last close is over.
    [[nodiscard]] bool IsAdAvailable() const;
    void ShowAdIfAvailable(Action actionDone);
    // Restarts the re-enable routine: canShowAOA turns true m_AoaTimeNeedToChangeFlag real
    // seconds from now.
    void SetCanShowAOA();
    [[nodiscard]] bool CanShowAOA() const { return canShowAOA; }
    void CanShowAOA(bool value) { canShowAOA = value; }

    void UpdateRemoteConfigs(double timeBetweenStep, double pauseTimeNeedToShowAds,
                             double timeNeedToChangeFlag) override;

    // True from the show request until the ad closes, fails or times out.
    [[nodiscard]] bool IsShowPending() const { return shownAd_ != nullptr; }
    [[nodiscard]] bool IsLoading() const { return loading_; }

private:
    engine::Routine I_ChangeState();
    engine::Routine OpenTimeout();

    void OnLoaded(std::shared_ptr<platform::SecondAdNetwork::Ad> loaded, std::optional<platform::AdError> error);
    void GiveUpLoad(int run);
    void HandleClosed(const platform::SecondAdNetwork::Ad* from);
    void HandleFailedToShow(const platform::SecondAdNetwork::Ad* from);
    void HandleOpened(const platform::SecondAdNetwork::Ad* from);
    void HandlePaid(const platform::SecondAdNetwork::Ad* from);
    // Ends the show in progress: the ad is dropped and later events from it are ignored.
    void EndShow();
    static void RunActionFullAds();
    [[nodiscard]] static double SecondsSince(engine::WallClock::TimePoint then);

    RemoteConfigControl::Subscription subscription_;
    engine::RoutineHandle changeStateRoutine_;
    engine::RoutineHandle openTimeoutRoutine_;
    std::shared_ptr<platform::SecondAdNetwork::Ad> shownAd_;  // the ad asked to show
    bool loading_ = false;
    int loadRun_ = 0;  // the newest load; answers to older ones are dropped
};
