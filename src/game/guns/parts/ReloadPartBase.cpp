// Racking, the automatic cycle, a pistol slide's cycle and the casing's flight.
#include "game/guns/parts/ReloadPartBase.h"

#include <algorithm>
#include <random>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/framework/AudioManager.h"
#include "game/framework/PoolManager.h"
#include "game/framework/SceneObjectExtension.h"
#include "game/guns/GunBase.h"
#include "game/guns/GunEffects.h"

namespace {

// Racks the part in two ways, by finger in OnDrag and by tween in OnReloadPart and CycleBack, and
// both end with an ejection at the back and isLoadBullet set. isLoadBullet is the rule for firing,
// while currentBullet is the visible cartridge; they are kept separately and can differ.
// SpawnBullet fills currentBullet from the pool, and RemoveBullet empties it and sends the
// cartridge flying. CycleSlide, used for a pistol's shot, goes through the same pair.
constexpr float kEjectSeconds = 0.5f;  // the casing's flight
constexpr double kSpinDelay = 0.1;     // real seconds into the flight when the spin starts
constexpr float kSpinSeconds = 0.5f;
constexpr float kTiltReturnSeconds = 0.2f;
constexpr double kCycleHold = 0.1;  // real seconds the automatic cycle rests at the back

void PlayClip(const engine::AudioClip& clip) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(clip);
    }
}

}  // namespace

// Reads the rest positions before anything has moved the part, since the returns aim for them.
void ReloadPartBase::OnCreate() {
    isLoadBullet = false;
    defaultPosX = transform().LocalPosition().x;
    if (engine::Transform* charging = tfCharging.Get()) {
        defaultChargingPosX = charging->LocalPosition().x;
        targetChargingPosX = defaultChargingPosX + offsetChargingX;
    }
}

// Without a gun the count is zero, so callers treat the part as having nothing to chamber.
float ReloadPartBase::BulletCount() const {
    const GunBase* gun = gunController.Get();
    return gun != nullptr ? gun->bulletCount : 0.0f;
}

// While the cycle rests at the back no slide tween runs, just the pending return, so both are
// killed. isAnim is cleared by hand because the step that would clear it has been cancelled.
void ReloadPartBase::StopCycle() {
    runtime().tweens().Kill(&transform());
    cycleReturn_.Kill();
    isAnim = false;
}

void ReloadPartBase::OnPress() {
    GunElementBase::OnPress();
    // A press takes the part out of a running automatic cycle: its return would otherwise pull the
    // part home under the finger later.
    StopCycle();
    // The tutorial hears of a press when it finds the chamber visibly empty and bullets left, not
    // of every press.
    if (!currentBullet && BulletCount() != 0) {
        SpawnBullet();
        OnTrackingReloadPart();
    }
}

void ReloadPartBase::OnDrag(engine::Vector2 dragDif) {
    // Upward or still movement is ignored: the part does not follow the finger forward and goes
    // home on release.
    if (dragDif.y >= 0) {
        return;
    }
    isDrag = true;
    engine::Transform& self = transform();
    engine::Vector3 local = self.LocalPosition();
    // Back is toward larger x, so the rest position has to lie below targetPos for a pull to move
    // the part.
    if (local.x < targetPos) {
        // Downward movement is negative y, hence the sign: -30 over 0.02 s at gain 1 moves the
        // part 0.6.
        local.x += -dragDif.y * dragSpeed * runtime().time().deltaTime;
        // After the clamp below, further drags fail the outer test and tilt the gun instead, so
        // one pull chambers at most once.
        if (local.x > targetPos) {
            GunBase* gun = gunController.Get();
            if (isLoadBullet && gun != nullptr && gun->bulletCount > 0) {
                // Racking a chambered gun throws the unfired cartridge out.
                gun->RemoveBullet();
                // The count is read again after the gun has given up a round; at zero, nothing is
                // spawned and nothing is thrown.
                if (!currentBullet && BulletCount() > 0) {
                    SpawnBullet();
                }
                RemoveBullet();
            }
            // Set without looking at the count. The DE and M9 slides decide it again from
            // BulletCount after the finger lets go.
            isLoadBullet = true;
            local.x = targetPos;
            if (gun != nullptr) {
                PlayClip(gun->gunData.gunSound.dragPress);
            }
        }
        self.SetLocalPosition(local);
    } else if (GunBase* gun = gunController.Get()) {
        if (engine::Transform* body = gun->gunBody.Get()) {
            // At the default speed 4 and 0.02 s, each drag covers 0.08 of the remaining tilt.
            const float t = std::min(1.0f, rotateGunSpeed * runtime().time().deltaTime);
            body->SetLocalRotation(engine::Quaternion::Slerp(body->LocalRotation(), targetRotate, t));
        }
    }
}

void ReloadPartBase::OnRelease() {
    // Copied because isDrag is cleared now, while the completion that needs it runs later and may
    // overlap a new press.
    const bool dragged = isDrag;
    isDrag = false;
    OnLetGo();
    engine::TweenSet& tweens = runtime().tweens();
    // Runs after a plain tap too, which brings home a part that a press stopped in the middle of
    // its cycle. Being speed based, 0.5 units at speed 10 take 0.05 s.
    tweens.MoveLocalX(transform(), defaultPosX, triggerSpeed,
                      {.speedBased = true, .onComplete = [this, dragged] { OnSprungHome(dragged); }});
    if (GunBase* gun = gunController.Get()) {
        if (engine::Transform* body = gun->gunBody.Get()) {
            tweens.RotateLocal(*body, engine::Quaternion::Identity(), kTiltReturnSeconds);
        }
    }
}

// Runs the pull as a tween back, a rest in CycleBack and a tween home, 0.1 s each by default.
// isAnim stays set throughout, so a second call is ignored until the part is home or a press stops
// the cycle.
void ReloadPartBase::OnReloadPart() {
    if (isAnim) {
        return;
    }
    GunBase* gun = gunController.Get();
    if (gun == nullptr) {
        return;
    }
    isAnim = true;
    PlayClip(gun->gunData.gunSound.dragPress);
    engine::TweenSet& tweens = runtime().tweens();
    if (engine::Transform* body = gun->gunBody.Get()) {
        tweens.RotateLocal(*body, targetRotate, reloadAutoDuration);
    }
    tweens.MoveLocalX(transform(), targetPos, reloadAutoDuration,
                      {.ease = engine::Ease::Linear, .onComplete = [this] { CycleBack(); }});
}

void ReloadPartBase::CycleBack() {
    engine::Transform& self = transform();
    engine::Vector3 local = self.LocalPosition();
    local.x = targetPos;
    self.SetLocalPosition(local);

    // The handle is kept so StopCycle can cancel the return during the rest. The chamber is
    // handled below without waiting for it, while the part is at the back.
    cycleReturn_ = runtime().tweens().DelayedCall(
        kCycleHold,
        [this] {
            GunBase* gun = gunController.Get();
            engine::TweenSet& tweens = runtime().tweens();
            if (gun != nullptr) {
                if (engine::Transform* body = gun->gunBody.Get()) {
                    tweens.RotateLocal(*body, engine::Quaternion::Identity(), reloadAutoDuration);
                }
                PlayClip(gun->gunData.gunSound.dragRelease);
            }
            tweens.MoveLocalX(transform(), defaultPosX, reloadAutoDuration,
                              {.ease = engine::Ease::Linear, .onComplete = [this] { isAnim = false; }});
        },
        Life());

    GunBase* gun = gunController.Get();
    if (isLoadBullet && gun != nullptr && gun->bulletCount > 0) {
        gun->RemoveBullet();
        // Gives the ejection something to throw when no cartridge is showing.
        if (!currentBullet) {
            SpawnBullet();
        }
        RemoveBullet();
    }
    // Set after the ejection, because the test above asks about the cartridge chambered before
    // this pull.
    isLoadBullet = true;
}

void ReloadPartBase::OnSprungHome(bool dragged) {
    if (dragged) {
        if (GunBase* gun = gunController.Get()) {
            PlayClip(gun->gunData.gunSound.dragRelease);
        }
    }
}

void ReloadPartBase::CycleSlide() {
    engine::TweenSet& tweens = runtime().tweens();
    // A quick second shot restarts the slide from wherever it is.
    tweens.Kill(&transform());
    tweens.MoveLocalX(transform(), targetPos, triggerSpeed,
                      {.speedBased = true, .onComplete = [this] {
                           if (BulletCount() > 0) {
                               if (!currentBullet) {
                                   SpawnBullet();
                               }
                               RemoveBullet();
                           }
                           runtime().tweens().MoveLocalX(transform(), defaultPosX, triggerSpeed,
                                                         {.speedBased = true});
                       }});
    // Decided as the cycle starts, not when the slide is home, so the vote on the next shot does
    // not wait for the motion.
    isLoadBullet = BulletCount() > 0;
}

// If the pool, holder or prefab is missing, currentBullet is left as it was, so callers must allow
// for an empty chamber.
void ReloadPartBase::SpawnBullet() {
    PoolManager* pools = PoolManager::Instance();
    engine::Transform* holder = tfBulletPos.Get();
    if (pools == nullptr || holder == nullptr || bulletPrefab == nullptr) {
        return;
    }
    engine::Transform* spawned = pools->SpawnObject(bulletPrefab);
    if (spawned == nullptr) {
        return;
    }
    SceneObjectExtension::SetParent(*spawned, holder);
    // Pooled objects are reused, so scale and visibility are set on each spawn.
    spawned->SetLocalScale(engine::Vector3::One());
    spawned->object().SetActive(true);
    currentBullet = spawned->object().GetComponent<ItemBullet>();
}

void ReloadPartBase::RemoveBullet() {
    GunBase* gun = gunController.Get();
    if (BulletCount() <= 0 || gun == nullptr) {
        engine::Log::Debug("Het dan roi");
        return;
    }
    engine::TweenSet& tweens = runtime().tweens();
    if (engine::Transform* charging = tfCharging.Get()) {
        // Out and back take half the fire rate each, so tfCharging is home within one shot
        // interval: 0.05 s each way for 0.1.
        const float half = 0.5f * gun->gunData.gunConfig.fireRate;
        tweens.Kill(charging);
        tweens.MoveLocalX(*charging, targetChargingPosX, half,
                          {.onComplete = [this, chargingRef = tfCharging, half] {
                              if (engine::Transform* back = chargingRef.Get()) {
                                  runtime().tweens().MoveLocalX(*back, defaultChargingPosX, half);
                              }
                          }});
    }

    ItemBullet* bullet = currentBullet.Get();
    // Emptied before the flight, so a new cartridge can be spawned while this one is still in the
    // air.
    currentBullet.Reset();
    const engine::Transform* start = tfBulletPos.Get();
    const engine::Transform* end = tfBulletEndPos.Get();
    if (bullet == nullptr || start == nullptr || end == nullptr) {
        return;
    }
    const engine::Vector3 s = start->LocalPosition();
    const engine::Vector3 e = end->LocalPosition();
    engine::Transform& casing = bullet->transform();
    // With the start at the origin, the end at (3, -1, 0) and offsetY 2, the casing passes (1.5,
    // 2, 0) on its way to the end.
    tweens.PathLocal(casing, {engine::Vector3{(e.x - s.x) * 0.5f, s.y + offsetY, 0.0f}, e}, kEjectSeconds);

    const float spin = static_cast<float>(GunEffects::SpinDegrees());
    engine::Ref<ItemBullet> flying = bullet;
    // The spin ends at 0.1 + 0.5 = 0.6 s, after the 0.5 s flight, so the casing lands before it is
    // despawned. The callbacks hold a Ref to the casing and do not capture this part, so they do
    // not depend on it still existing.
    tweens.DelayedCall(
        kSpinDelay,
        [flying, spin] {
            if (ItemBullet* item = flying.Get()) {
                engine::Runtime::Current().tweens().RotateLocalEuler(item->transform(), {0, 0, spin}, kSpinSeconds,
                                                                     engine::RotateMode::Shortest,
                                                                     {.onComplete = [flying] {
                                                                         if (ItemBullet* done = flying.Get()) {
                                                                             done->DespawnSelf();
                                                                         }
                                                                     }});
            }
        },
        bullet->Life());
}
