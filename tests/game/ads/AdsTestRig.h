// What tests of the ads manager share: one run of the game with the hand-driven ad networks,
// analytics, attribution, reachability and toasts installed, the start-up managers of the boot
// scene, and an ads manager whose hooks (ad break popup, fallback network, app-open flag) write
// down what they were asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/ads/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfigTestRig.h"
#include "platform/FakeAds.h"
#include "platform/FakeAnalytics.h"
#include "platform/FakeAttribution.h"
#include "platform/FakeReachability.h"
#include "platform/Services.h"

namespace testsupport {

// Keeps the messages shown, in order.
struct RecordingToast : platform::Toast {
    std::vector<std::string> shown;
    void Show(const std::string& message) override { shown.push_back(message); }
};

struct AdsSession {
    std::unique_ptr<ServicesSession> session;
    engine::Runtime& rt;
    platform::FakeAds ads{rt.dispatcher()};
    platform::FakeAnalytics analytics;
    platform::FakeAttribution attribution;
    platform::Services::Scoped<platform::MediationAds> useAds{ads};
    platform::Services::ScopedAnalytics useAnalytics{analytics};
    platform::Services::Scoped<platform::AttributionService> useAttribution{attribution};
    platform::FakeReachability network;
    RecordingToast toast;
    platform::Services::Scoped<platform::Reachability> useNetwork{network};
    platform::Services::Scoped<platform::Toast> useToast{toast};
    AdsManager* manager = nullptr;

    // What the hooks heard.
    int adBreakShows = 0;
    int adBreakHides = 0;
    int reenableRestarts = 0;
    std::vector<bool> canShowAOA;
    std::vector<AdsManager::Action> fallbackRequests;
    bool fallbackRunsAtOnce = false;  // else the request waits in fallbackRequests

    explicit AdsSession(std::unique_ptr<ServicesSession> started) : session(std::move(started)), rt(session->rt) {}

    [[nodiscard]] const platform::AdSettings& Units() const { return manager->settings; }

    // The boot scene's managers; `wire` may set fields of the ads manager before it starts.
    template <typename Wire>
    AdsManager& Boot(bool withRemoteConfig, Wire wire) {
        engine::Scene& scene = rt.scene();
        const engine::BuildScope build(scene);
        if (withRemoteConfig) {
            session->Boot();
        }
        scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        manager = &scene.CreateObject("AdsManager").AddComponent<AdsManager>();
        manager->showAdBreak = [this] { ++adBreakShows; };
        manager->hideAdBreak = [this] { ++adBreakHides; };
        manager->restartAppOpenReenable = [this] { ++reenableRestarts; };
        manager->setCanShowAOA = [this](bool value) { canShowAOA.push_back(value); };
        manager->showFallbackInterstitial = [this](AdsManager::Action done) {
            if (fallbackRunsAtOnce) {
                done();
            } else {
                fallbackRequests.push_back(std::move(done));
            }
        };
        wire(*manager);
        return *manager;
    }
    AdsManager& Boot(bool withRemoteConfig = false) {
        return Boot(withRemoteConfig, [](AdsManager&) {});
    }

    // The SDK reports itself started, and the registrations and first loads follow.
    void InitializeSdk() {
        ads.CompleteInitialization();
        rt.RunFrames(1);
    }
    void LoadInterstitial() {
        ads.FinishLoad(platform::AdFormat::Interstitial, Units().interstitialUnitId);
        rt.RunFrames(1);
    }
    void LoadRewarded() {
        ads.FinishLoad(platform::AdFormat::Rewarded, Units().rewardedUnitId);
        rt.RunFrames(1);
    }
    void SetDoneAds() { manager->SetDone(); }

    [[nodiscard]] std::vector<std::string> PlacementsOf(const std::string& eventName) const {
        std::vector<std::string> placements;
        for (const platform::RecordedEvent& event : analytics.Events()) {
            if (event.name == eventName && event.params.contains("placement")) {
                placements.push_back(event.params["placement"].get<std::string>());
            }
        }
        return placements;
    }
};

}  // namespace testsupport
