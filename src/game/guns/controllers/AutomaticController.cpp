// The shot, sustained fire and recoil of the rifles and submachine guns.
#include "game/guns/controllers/AutomaticController.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/core/UIManager.h"
#include "game/framework/AudioManager.h"
#include "game/modes/simulator/ScreenNormalModeSimulator.h"

namespace {

constexpr float kKickDegrees = -1.5f;  // each kick lifts the muzzle by this much more
constexpr float kKickPush = 0.2f;      // local X the gun travels back on a kick
constexpr float kSettlePush = 0.05f;   // where the return pauses before resting
// The fire rate is met a millisecond early, so that a rate the clock's frames divide evenly is not
// pushed a frame late by rounding.
constexpr double kRateSlack = 0.001;

void PlayClip(const engine::AudioClip& clip) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(clip);
    }
}

}  // namespace

template <typename Fn>
void AutomaticController::Broadcast(Fn&& fn) {
    for (const engine::Ref<GunElementBase>& element : gunElementList) {
        if (GunElementBase* part = element.Get()) {
            fn(*part);
        }
    }
}

void AutomaticController::OnInit(const GunData& data) {
    GunBase::OnInit(data);
    Broadcast([this](GunElementBase& part) { part.OnInit(this); });
    if (engine::Transform* body = gunBody.Get()) {
        cachdeBodyPos = body->LocalPosition();
    }
}

void AutomaticController::OnShoot() {
    if (logsOnShoot_) {
        engine::Log::Debug("Onshoot");
    }
    if (bulletCount != 0) {
        UnlockMasterMode();
    }
    OnFire();
}

bool AutomaticController::CheckShoot() {
    for (const engine::Ref<GunElementBase>& element : gunElementList) {
        if (GunElementBase* part = element.Get(); part != nullptr && !part->CheckElement()) {
            return false;
        }
    }
    return bulletCount > 0;
}

void AutomaticController::OnFire() {
    if (!CheckShoot()) {
        PlayClip(gunData.gunSound.empty);
        return;
    }
    if (engine::ParticleSystem* fire = fxFire.Get()) {
        fire->Play();
    }
    if (engine::ParticleSystem* smoke = fxSmoke.Get()) {
        smoke->Play();
    }
    if (order_ == EffectOrder::BeforeSound) {
        Vibrate();
        Flash();
    }
    PlayClip(gunData.gunSound.shoot);
    RemoveBullet();
    Hitch();
    if (order_ == EffectOrder::AfterRecoil) {
        Flash();
        Vibrate();
    }
    Broadcast([](GunElementBase& part) { part.OnTrigger(); });
    if (UIManager* ui = UIManager::Instance()) {
        if (ScreenNormalModeSimulator* screen = ui->GetScreen<ScreenNormalModeSimulator>()) {
            screen->OnGunShoot();
        }
    }
    timeShoot = runtime().time().time;
}

void AutomaticController::RapidFire() {
    const double since = runtime().time().time - timeShoot;
    if (since >= static_cast<double>(gunData.gunConfig.fireRate) - kRateSlack && CheckShoot() &&
        fireType == FireType::Auto) {
        OnFire();
    }
}

void AutomaticController::OnMagazineIn() {
    switch (notices_) {
        case MagazineNotices::None:
            break;
        case MagazineNotices::InAndOut:
            Broadcast([](GunElementBase& part) { part.OnMagazineIn(); });
            break;
        case MagazineNotices::OutOnlyAsOut:
            // FIXME: the rifle tells its parts "out" when the magazine goes in; with the charging
            // handle both notices clear the chamber, so it plays the same either way.
            Broadcast([](GunElementBase& part) { part.OnMagazineOut(); });
            break;
    }
}

void AutomaticController::OnMagazineOut() {
    switch (notices_) {
        case MagazineNotices::None:
            break;
        case MagazineNotices::InAndOut:
            Broadcast([](GunElementBase& part) { part.OnMagazineOut(); });
            break;
        case MagazineNotices::OutOnlyAsOut:
            bulletCount = 0;
            Broadcast([](GunElementBase& part) { part.OnMagazineOut(); });
            break;
    }
}

void AutomaticController::OnReload() {
    Broadcast([](GunElementBase& part) { part.OnReload(); });
}

void AutomaticController::OnReloadPart() {
    Broadcast([](GunElementBase& part) { part.OnReloadPart(); });
}

void AutomaticController::OnLock() {
    Broadcast([](GunElementBase& part) { part.OnLock(); });
}

void AutomaticController::Hitch() {
    engine::Transform* body = gunBody.Get();
    if (body == nullptr) {
        return;
    }
    isHitch = true;
    engine::TweenSet& tweens = runtime().tweens();
    tweens.Kill(body);
    tweens.RotateLocalEuler(*body, {0, 0, hitchStregth + kKickDegrees}, hitchTime);
    tweens.MoveLocalX(*body, cachdeBodyPos.x + kKickPush, hitchTime, {.onComplete = [this] { ReHitch(); }});
    hitchStregth = kKickDegrees;
}

void AutomaticController::ReHitch() {
    engine::Transform* body = gunBody.Get();
    if (body == nullptr) {
        return;
    }
    engine::TweenSet& tweens = runtime().tweens();
    tweens.MoveLocalX(*body, cachdeBodyPos.x + kSettlePush, 0.75f * rehitchTime,
                      {.onComplete = [this] {
                          if (engine::Transform* settled = gunBody.Get()) {
                              runtime().tweens().MoveLocalX(*settled, cachdeBodyPos.x, 0.25f * rehitchTime);
                          }
                      }});
    tweens.RotateLocalEuler(*body, {0, 0, 0}, rehitchTime, engine::RotateMode::Shortest,
                            {.onComplete = [this] {
                                hitchStregth = 0;
                                isHitch = false;
                            }});
}
