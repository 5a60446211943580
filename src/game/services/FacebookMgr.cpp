// The social SDK's start-up and the game's clock while it covers the game.
#include "game/services/FacebookMgr.h"

#include "game/core/ServiceInstance.h"

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "platform/Services.h"

// Registers the one instance, then either reports activation straight away, if the SDK is already
// running, or initializes it and reports from the callback. Show and hide notices from the SDK set
// the runtime's time scale.
void FacebookMgr::OnCreate() {
    if (!ClaimServiceInstance(instance, *this)) {
        return;
    }

    platform::SocialService& social = platform::Services::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The SDK may call back after this component is gone; the tested Ref turns such a call into a
    // no-op.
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

void FacebookMgr::OnHideShow(bool isGameShown) { runtime().SetTimeScale(isGameShown ? 1.0f : 0.0f); }
