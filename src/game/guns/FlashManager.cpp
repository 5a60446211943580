// The torch's permission and blinks.
#include "game/guns/FlashManager.h"

#include <exception>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/framework/FrameWorkUtility.h"
#include "platform/CameraService.h"
#include "platform/Services.h"

namespace {

constexpr double kBlinkSeconds = 0.1;  // real time the torch stays on
constexpr double kAoaDelay = 5.0;      // game seconds after the grant before app-open ads may return

}  // namespace

void FlashManager::InitFlash() {
    if (isCalled) {
        return;
    }
    isCalled = true;
    try {
        engine::PreferenceStore* prefs = runtime().prefs();
        if (prefs == nullptr || prefs->GetInt(kPermissionKey, 0) == 0) {
            // The dialog's return would otherwise look like the player coming back to the game.
            if (AppOpenAdManager* appOpen = AppOpenAdManager::instance) {
                appOpen->canShowAOA = false;
            }
        }
        platform::Services::Camera().RequestPermission([self = engine::Ref<FlashManager>(this)](
                                                           platform::CameraPermission answer) {
            FlashManager* flash = self.Get();
            if (flash == nullptr) {
                return;
            }
            engine::PreferenceStore* store = flash->runtime().prefs();
            if (answer == platform::CameraPermission::Authorized) {
                if (store != nullptr) {
                    store->SetInt(kPermissionKey, 1);
                }
                flash->cameraDevice = platform::Services::Camera().CurrentDevice();
                flash->runtime().tweens().After(
                    kAoaDelay,
                    [self] {
                        if (FlashManager* later = self.Get()) {
                            later->SetAOA();
                        }
                    },
                    flash->Life());
            } else {
                if (store != nullptr) {
                    store->SetInt(kPermissionKey, 0);
                }
                engine::Log::Error("User did not grant camera permissions");
            }
        });
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void FlashManager::FlashMode() {
    try {
        const engine::PreferenceStore* prefs = runtime().prefs();
        if (prefs == nullptr || prefs->GetInt(kPermissionKey, 0) == 0 || cameraDevice == nullptr ||
            !cameraDevice->HasTorch()) {
            return;
        }
        cameraDevice->SetTorchOn(true);
        // Overlapping blinks are not cancelled: each one switches off a tenth of a second after
        // it began, and a later switch-off finds the torch already off.
        runtime().tweens().DelayedCall(
            kBlinkSeconds,
            [self = engine::Ref<FlashManager>(this)] {
                if (FlashManager* flash = self.Get(); flash != nullptr && flash->cameraDevice != nullptr) {
                    flash->cameraDevice->SetTorchOn(false);
                }
            },
            Life());
    } catch (const std::exception& e) {
        (void)e;  // a camera that fails mid-blink only loses the blink
    }
}

void FlashManager::SetAOA() {
    if (AppOpenAdManager* appOpen = AppOpenAdManager::instance) {
        appOpen->SetCanShowAOA();
    }
}
