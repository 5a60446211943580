// A main scene as small as the fallback interstitial needs: the UIManager with the ad break
// popup, the touch router, the app-open ad manager and the fallback manager, on the ad fakes.
#pragma once

#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/GoogleMobileAdsManager.h"
#include "game/ads/PopupAdBreak.h"
#include "game/core/UIManager.h"
#include "game/guns/InputManager.h"
#include "game/scenes/AdPopupsLayout.h"
#include "platform/FakeAds.h"
#include "platform/Services.h"

struct FallbackAdsRig {
    FallbackAdsRig() {
        {
            const engine::BuildScope build(rt.scene());
            engine::Scene& scene = rt.scene();
            ui = &scene.CreateObject("UIManager").AddComponent<UIManager>();
            adBreak = &BuildPopupAdBreak(scene);
            ui->arrPopups.emplace_back(*adBreak);
            input = &scene.CreateObject("InputManager").AddComponent<InputManager>();
            appOpen = &scene.CreateObject("AppOpenAdManager").AddComponent<AppOpenAdManager>();
            manager = &scene.CreateObject("GoogleMobileAdsManager").AddComponent<GoogleMobileAdsManager>();
        }
        rt.RunFrames(1);
        appOpen->canShowAOA = false;
    }

    // Answers the fallback's pending load with an ad and delivers it.
    void LoadFallback() {
        ads.FinishSecondLoad(platform::AdFormat::Interstitial);
        rt.RunFrames(1);
    }

    [[nodiscard]] bool AdBreakShown() const {
        return adBreak->canvasGroup->Alpha() == 1.0f && adBreak->canvasGroup->blocksRaycasts;
    }
    [[nodiscard]] bool TouchRouterOn() const { return input->object().ActiveInHierarchy(); }

    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scopedLog{log};
    engine::Runtime rt;
    platform::FakeAds ads{rt.dispatcher()};
    platform::Services::Scoped<platform::MediationAds> useAds{ads};
    platform::Services::Scoped<platform::SecondAdNetwork> useSecond{ads};
    UIManager* ui = nullptr;
    PopupAdBreak* adBreak = nullptr;
    InputManager* input = nullptr;
    AppOpenAdManager* appOpen = nullptr;
    GoogleMobileAdsManager* manager = nullptr;
};
