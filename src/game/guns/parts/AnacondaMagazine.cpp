// The cylinder's swing, loading and turn.
#include "game/guns/parts/AnacondaMagazine.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/framework/AudioManager.h"
#include "game/guns/GunBase.h"

namespace {
// Shared by the slide and the turn, so that both finish together.
constexpr float kSwingSeconds = 0.25f;
}

void AnacondaMagazine::OnInit(GunBase* gunBase) {
    GunElementBase::OnInit(gunBase);
    defaultPos = transform().LocalPosition();
    if (AnacondaBulletMag* loader = bulletMag.Get()) {
        // The loader needs this link before its first run, since it reports MagReady through it.
        loader->InitMagazine(this);
        loader->OnHide();
    }
}

// Also reached from OnReload. The press is tracked whatever the state, even in MagOut, where
// nothing else happens.
void AnacondaMagazine::OnPress() {
    GunElementBase::OnPress();
    switch (anacondaReloadState) {
        case AnacondaReloadState::MagReady:
            Close();
            break;
        case AnacondaReloadState::None:
            Open();
            break;
        case AnacondaReloadState::MagOut:
            break;
    }
    OnTrackingPullMagazine();
}

// Additive: the degrees are added to the present rotation, so the turn in Close undoes the one in
// Open, while the turns of successive shots add up.
void AnacondaMagazine::Turn(float degrees) {
    if (engine::Transform* body = tfRotate.Get()) {
        runtime().tweens().RotateLocalEuler(*body, {0, degrees, 0}, kSwingSeconds, engine::RotateMode::Additive,
                                            {.ease = engine::Ease::OutCubic});
    }
}

void AnacondaMagazine::Open() {
    GunBase* gun = gunController.Get();
    if (gun != nullptr) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(gun->gunData.gunSound.reloadOut);
        }
        // Emptied as the swing starts, because anacondaReloadState stays None until it ends and
        // CheckElement alone would still agree to a shot.
        gun->UpdateBullet(0);
    }
    if (AnacondaBackTrigger* hammer = backTrigger.Get()) {
        hammer->Release();
    }
    engine::TweenSet& tweens = runtime().tweens();
    // Stops earlier slides and turns first, so the swing out does not compete with them.
    tweens.Kill(&transform());
    if (engine::Transform* body = tfRotate.Get()) {
        tweens.Kill(body);
    }
    Turn(rotateAngle);
    // Without a marker the cylinder stays in place, but the tween still runs and its completion
    // still starts the loader.
    const engine::Vector3 out = tfDrop ? tfDrop->LocalPosition() : defaultPos;
    tweens.MoveLocal(transform(), out, kSwingSeconds,
                     {.ease = engine::Ease::InCubic, .onComplete = [this] {
                          if (AnacondaBulletMag* loader = bulletMag.Get()) {
                              loader->OnShow();
                          }
                          // The loader's MagReady comes later, at the end of its own tweens, and
                          // so replaces this value.
                          anacondaReloadState = AnacondaReloadState::MagOut;
                      }});
}

void AnacondaMagazine::Close() {
    if (GunBase* gun = gunController.Get()) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(gun->gunData.gunSound.reloadIn);
        }
    }
    // Leaving MagReady at once makes presses during the closing swing do nothing, and CheckElement
    // keeps refusing shots until the swing is over.
    anacondaReloadState = AnacondaReloadState::MagOut;
    Turn(-rotateAngle);
    runtime().tweens().MoveLocal(transform(), defaultPos, kSwingSeconds, {.onComplete = [this] {
                                     if (GunBase* gun = gunController.Get()) {
                                         // The gun is filled only when the cylinder is home, just
                                         // before None lets it fire again.
                                         gun->UpdateBullet();
                                     }
                                     anacondaReloadState = AnacondaReloadState::None;
                                 }});
}

void AnacondaMagazine::OnTrigger() { Turn(rotateAngle); }
