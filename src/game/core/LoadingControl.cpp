// The loading scene's load routine and cylinder animation.
#include "game/core/LoadingControl.h"

#include <utility>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/services/RemoteConfigControl.h"
#include "platform/RemoteValueRange.h"

void LoadingControl::OnStart() {
    loadingDuration = static_cast<float>(StartupHoldSeconds());
    LoadScene(kHomeScene, loadingDuration);
    // Landscape is fixed here on a phone; a desktop window has no orientation to fix.
}

int LoadingControl::StartupHoldSeconds() {
    int seconds = kDefaultHoldSeconds;
    const RemoteConfigControl* remote = RemoteConfigControl::instance;
    if (remote != nullptr && remote->PersistedCopiesLoaded()) {
        seconds = remote->time_load_startapp;
    } else if (const engine::Runtime* runtime = engine::Runtime::TryCurrent(); runtime != nullptr) {
        // The remote configuration has not read its copies yet: read the one it saved last run.
        if (const engine::PreferenceStore* prefs = runtime->prefs(); prefs != nullptr) {
            seconds = prefs->GetInt(RemoteConfigControl::kTimeLoadStartapp, kDefaultHoldSeconds);
        }
    }
    // A hold out of its range (an earlier build saved whatever the server sent) is not waited out.
    const platform::RemoteValueRange* range = platform::RemoteValueRange::Find(RemoteConfigControl::kTimeLoadStartapp);
    return range != nullptr && range->Contains(seconds) ? seconds : kDefaultHoldSeconds;
}

void LoadingControl::LoadScene(const std::string& id, float time) {
    loadRoutine_.Stop();
    loadRoutine_ = StartRoutine(LoadRoutine(id, time));
}

engine::Routine LoadingControl::LoadRoutine(std::string id, float time) {
    AnimateBullet(time / 12.0f, 0);
    co_await engine::WaitSeconds{kSettleSeconds};

    async = runtime().LoadSceneAsync(id);
    if (!async) {
        co_return;  // no such scene: the runtime has said so in the log
    }
    async->allowSceneActivation = false;
    const std::shared_ptr<engine::SceneLoad> load = async;
    // Named, not a temporary: the compiler would release the captured handle twice.
    engine::WaitUntil ready{[load] { return IsLoadReady(*load); }};
    co_await ready;

    co_await engine::WaitSeconds{time};

    if (AppOpenAdManager* appOpen = AppOpenAdManager::instance; appOpen != nullptr) {
        appOpen->ShowAdIfAvailable([load] { AllowActivation(load); });
    } else {
        AllowActivation(load);
    }
}

void LoadingControl::AllowActivation(const std::shared_ptr<engine::SceneLoad>& load) {
    // The end of an ad may be reported from the network's own thread: act on the main thread.
    engine::Runtime::Current().dispatcher().Post([load] {
        load->allowSceneActivation = true;
        if (AppOpenAdManager* appOpen = AppOpenAdManager::instance; appOpen != nullptr) {
            appOpen->canShowAOA = false;
        }
    });
}

void LoadingControl::AnimateBullet(float stepTime, int index) {
    if (index >= static_cast<int>(tfBullets.size())) {
        engine::Log::Debug("Het roi");
        return;
    }
    engine::Transform* container = tfBulletContainer.Get();
    if (container == nullptr) {
        return;
    }
    stepTime_ = stepTime;
    bulletIndex_ = index;
    stepStart_ = container->LocalEulerAngles();
    TurnTo(kTurnDegrees, stepTime_, &LoadingControl::SpringBack);
}

void LoadingControl::SpringBack() { TurnTo(kSpringDegrees, stepTime_ / 6.0f, &LoadingControl::Settle); }

void LoadingControl::Settle() { TurnTo(kRestDegrees, stepTime_ / 6.0f, &LoadingControl::WaitForBullet); }

void LoadingControl::WaitForBullet() {
    runtime().tweens().DelayedCall(
        kBulletDropSeconds, [this] { DropBullet(); }, Life());
}

void LoadingControl::DropBullet() {
    if (engine::Transform* bullet = tfBullets[static_cast<std::size_t>(bulletIndex_)].Get(); bullet != nullptr) {
        bullet->object().SetActive(true);
    }
    ++bulletsShown_;
    AnimateBullet(stepTime_, bulletIndex_ + 1);
}

void LoadingControl::TurnTo(float degreesBack, float duration, void (LoadingControl::*then)()) {
    engine::Transform* container = tfBulletContainer.Get();
    if (container == nullptr) {
        return;
    }
    const engine::Vector3 to{stepStart_.x, stepStart_.y, stepStart_.z - degreesBack};
    runtime().tweens().RotateLocalEuler(*container, to, duration, engine::RotateMode::Shortest,
                                        {.onComplete = [this, life = Life(), then] {
                                            if (life->alive) {
                                                (this->*then)();
                                            }
                                        }});
}
