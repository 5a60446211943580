// The panels' shared steps.
#include "game/core/UiHelper.h"

#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/GunAsset.h"
#include "game/framework/AudioManager.h"
#include "game/services/AnalyticsManager.h"

// Looks up the manager or store afresh on each call, so panels keep no pointers to them and need
// no null checks. A missing one turns a lookup into null or 0 and an action into nothing, except
// that a navigation move still goes ahead.
void UiHelper::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(AudioType::CLICK);
    }
}

void UiHelper::Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener) {
    if (engine::Button* b = button.Get()) {
        b->AddListener(std::move(listener));
    }
}

DataUser* UiHelper::Profile() {
    const DataManager* data = DataManager::Instance();
    return data != nullptr ? data->GetData<DataUser>() : nullptr;
}

GunAsset* UiHelper::Guns() {
    const DataManager* data = DataManager::Instance();
    return data != nullptr ? data->GetAsset<GunAsset>() : nullptr;
}

// `done` carries the navigation itself, so it must run even without an ads manager, or the player
// would stay on the old panel.
void UiHelper::ThroughInterstitial(const std::string& placement, std::function<void()> done) {
    if (AdsManager* ads = AdsManager::instance) {
        ads->ShowAdUnit(std::move(done), placement);
    } else if (done) {
        done();
    }
}

// The step test keeps a repeat from logging twice: a call with 10 and 11 moves the funnel to 11,
// so the same call later no longer matches.
void UiHelper::CheckPoint(int atStep, const std::string& eventName, int nextStep) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance;
        analytics != nullptr && analytics->CurrentStep() == atStep) {
        analytics->LogEventCheckPoint(eventName, nextStep);
    }
}

int UiHelper::GetInt(std::string_view key) {
    const engine::Runtime* rt = engine::Runtime::TryCurrent();
    const engine::PreferenceStore* prefs = rt != nullptr ? rt->prefs() : nullptr;
    return prefs != nullptr ? prefs->GetInt(key, 0) : 0;
}

void UiHelper::SetInt(std::string_view key, int value) {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (engine::PreferenceStore* prefs = rt != nullptr ? rt->prefs() : nullptr) {
        prefs->SetInt(key, value);
        // Saved with each write, so a first-entry flag does not wait for some later save.
        prefs->Save();
    }
}
