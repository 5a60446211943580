// Broadcasts, the readiness vote, the shot's steps and the recoil.
#include "game/guns/controllers/PartsController.h"

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/core/UIManager.h"
#include "game/framework/AudioManager.h"
#include "game/modes/simulator/ScreenNormalModeSimulator.h"

namespace {

constexpr float kKickDegrees = -1.5f;  // each kick lifts the muzzle by this much more
// Measured from cachdeBodyPos, not from where the gun is now, so fast kicks do not walk it
// backwards.
constexpr float kKickPush = 0.2f;      // local X the gun travels back on a kick
constexpr float kSettlePush = 0.05f;   // where the return pauses before resting

}  // namespace

// Hands each part this controller and records the rest position that Hitch and ReHitch measure
// from, so gunBody must stand at rest when this runs.
void PartsController::OnInit(const GunData& data) {
    GunBase::OnInit(data);
    Broadcast([this](GunElementBase& part) { part.OnInit(this); });
    if (engine::Transform* body = gunBody.Get()) {
        cachdeBodyPos = body->LocalPosition();
    }
}

// The first part that refuses ends the vote, and the parts after it are not asked. An empty
// reference is skipped and does not veto, so a gun with no parts depends on its bullet count
// alone.
bool PartsController::CheckShoot() {
    for (const engine::Ref<GunElementBase>& element : gunElementList) {
        if (GunElementBase* part = element.Get(); part != nullptr && !part->CheckElement()) {
            return false;
        }
    }
    return bulletCount > 0;
}

// Does not check readiness itself: callers ask CheckShoot first. The steps run exactly as order_
// lists them, so a step left out of a model's list does not happen. order_ is only a view, so its
// array must outlive the controller, as the static constexpr lists do.
void PartsController::Fire() {
    ++shotsFired;
    for (const ShotStep step : order_) {
        switch (step) {
            case ShotStep::Particles:
                if (engine::ParticleSystem* fire = fxFire.Get()) {
                    fire->Play();
                }
                if (engine::ParticleSystem* smoke = fxSmoke.Get()) {
                    smoke->Play();
                }
                break;
            case ShotStep::Vibrate:
                Vibrate();
                break;
            case ShotStep::Flash:
                Flash();
                break;
            case ShotStep::Sound:
                if (AudioManager* audio = AudioManager::Instance()) {
                    audio->PlaySound(gunData.gunSound.shoot);
                }
                break;
            case ShotStep::Bullet:
                RemoveBullet();
                break;
            case ShotStep::Kick:
                Hitch();
                break;
            case ShotStep::Parts:
                // The automatic orders place this after Bullet, so their parts hear of the shot
                // once RemoveBullet has run.
                Broadcast([](GunElementBase& part) { part.OnTrigger(); });
                break;
            case ShotStep::Screen:
                if (UIManager* ui = UIManager::Instance()) {
                    if (ScreenNormalModeSimulator* screen = ui->GetScreen<ScreenNormalModeSimulator>()) {
                        screen->OnGunShoot();
                    }
                }
                break;
        }
    }
}

void PartsController::OnMagazineIn() {
    switch (notices_) {
        case MagazineNotices::InAndOut:
            Broadcast([](GunElementBase& part) { part.OnMagazineIn(); });
            break;
        case MagazineNotices::OutOnlyAsOut:
            // FIXME: the rifle tells its parts "out" when the magazine goes in; with the charging
            // handle both notices clear the chamber, so it plays the same either way.
            Broadcast([](GunElementBase& part) { part.OnMagazineOut(); });
            break;
        case MagazineNotices::None:
        case MagazineNotices::OutOnly:
            break;
    }
}

void PartsController::OnMagazineOut() {
    switch (notices_) {
        case MagazineNotices::OutOnlyAsOut:
            // Emptied before the broadcast, so a part that reads the count while handling the
            // notice finds zero. The other modes leave the count to whoever took the magazine out.
            bulletCount = 0;
            Broadcast([](GunElementBase& part) { part.OnMagazineOut(); });
            break;
        case MagazineNotices::InAndOut:
        case MagazineNotices::OutOnly:
            Broadcast([](GunElementBase& part) { part.OnMagazineOut(); });
            break;
        case MagazineNotices::None:
            break;
    }
}

void PartsController::OnReload() {
    Broadcast([](GunElementBase& part) { part.OnReload(); });
}

void PartsController::OnReloadPart() {
    Broadcast([](GunElementBase& part) { part.OnReloadPart(); });
}

void PartsController::OnLock() {
    Broadcast([](GunElementBase& part) { part.OnLock(); });
}

// Turns and pushes the body together. From rest the angle is 0 - 1.5 = -1.5 degrees; a kick that
// lands before the return has finished starts from the carried -1.5 and goes to -3.
void PartsController::Hitch() {
    engine::Transform* body = gunBody.Get();
    if (body == nullptr) {
        return;
    }
    isHitch = true;
    engine::TweenSet& tweens = runtime().tweens();
    // Drops a kick or return still running, so that two sets of tweens do not pull the same body
    // different ways.
    tweens.Kill(body);
    const float angle = fixedKick_ ? hitchStregth : hitchStregth + kKickDegrees;
    tweens.RotateLocalEuler(*body, {0, 0, angle}, hitchTime);
    // Only the push carries the callback; the turn takes the same hitchTime, so the return begins
    // as both end.
    tweens.MoveLocalX(*body, cachdeBodyPos.x + kKickPush, hitchTime, {.onComplete = [this] { ReHitch(); }});
    if (!fixedKick_) {
        // Assigned rather than added, which is why the climb stops at -3 however many fast shots
        // follow.
        hitchStregth = kKickDegrees;
    }
}

// Returns in two stages along X: with rehitchTime 0.2, 0.15 s to the 0.05 pause point and 0.05 s
// to rest, the same total as the turn back to zero.
void PartsController::ReHitch() {
    engine::Transform* body = gunBody.Get();
    if (body == nullptr) {
        return;
    }
    engine::TweenSet& tweens = runtime().tweens();
    tweens.MoveLocalX(*body, cachdeBodyPos.x + kSettlePush, 0.75f * rehitchTime,
                      {.onComplete = [this] {
                          // Looked up again because the body may have gone while the first stage
                          // ran.
                          if (engine::Transform* settled = gunBody.Get()) {
                              runtime().tweens().MoveLocalX(*settled, cachdeBodyPos.x, 0.25f * rehitchTime);
                          }
                      }});
    tweens.RotateLocalEuler(*body, {0, 0, 0}, rehitchTime, engine::RotateMode::Shortest,
                            {.onComplete = [this] {
                                // Clears the carried angle so the next kick starts again at -1.5.
                                // A fixed kick keeps its value, since there hitchStregth is the
                                // angle itself.
                                if (!fixedKick_) {
                                    hitchStregth = 0;
                                }
                                isHitch = false;
                            }});
}
