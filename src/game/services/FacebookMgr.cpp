// The social SDK's start-up and its hold on the game.
#include "game/services/FacebookMgr.h"

#include "game/core/ServiceInstance.h"

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "platform/Services.h"

void FacebookMgr::OnCreate() {
    if (!ClaimServiceInstance(instance, *this)) {
        return;
    }

    platform::SocialService& social = platform::Services::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    const engine::Ref<FacebookMgr> self(this);
    social.Initialize(
        [self] {
            if (self) {
                self->InitCallback();
            }
        },
        [self](bool isGameShown) {
            if (self) {
                self->OnHideShow(isGameShown);
            }
        });
}

void FacebookMgr::OnDestroy() {
    ReleaseGame();
    if (instance == this) {
        instance = nullptr;
    }
}

void FacebookMgr::InitCallback() {
    platform::SocialService& social = platform::Services::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        engine::Log::Debug("Failed to Initialize the social SDK");
    }
}

void FacebookMgr::OnHideShow(bool isGameShown) {
    if (isGameShown) {
        ReleaseGame();
        return;
    }
    if (hidingGame_) {
        return;
    }
    hidingGame_ = true;
    runtime().PushBackground();
    if (!tickerAdded_) {
        // The runtime keeps its tickers for ever: this one does nothing once the manager is gone.
        tickerAdded_ = true;
        runtime().AddTicker([self = engine::Ref<FacebookMgr>(this)](double) {
            if (self && self->hidingGame_ && platform::Services::Social().IsGameShown()) {
                self->ReleaseGame();
            }
        });
    }
}

void FacebookMgr::ReleaseGame() {
    if (!hidingGame_) {
        return;
    }
    hidingGame_ = false;
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (rt != nullptr) {
        rt->PopBackground();
    }
}
