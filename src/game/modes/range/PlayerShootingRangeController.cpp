// The range shot.
#include "game/modes/range/PlayerShootingRangeController.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/framework/AudioManager.h"
#include "game/modes/range/MeteBoard.h"
#include "game/modes/range/ScreenShootingRangeGameplay.h"
#include "game/modes/range/ShootingRangeMode.h"

namespace {

// The fire rate is met a millisecond early, so that a rate the clock's frames divide evenly is not
// pushed a frame late by rounding.
constexpr double kRateSlack = 0.001;

constexpr float kKickBack = -0.6f;      // the picture's travel toward the shooter, its own units
constexpr float kKickLift = 4.0f;       // degrees the muzzle rises
constexpr float kKickSeconds = 0.045f;  // out; the way back takes three times as long

}  // namespace

void PlayerShootingRangeController::OnStart() {
    if (GameManager* game = GameManager::Instance()) {
        cam = game->cameraZoom;
    }
    if (PlayerMovement* movement = playerMovement.Get()) {
        movement->onMove = [this] { LookAt(); };
    }
    if (const engine::Transform* view = tfView.Get()) {
        viewRestPosition_ = view->LocalPosition();
        viewRestRotation_ = view->LocalRotation();
    }
    // The zoom view must not open on the previous level's aim.
    LookAt();
}

void PlayerShootingRangeController::LookAt() {
    engine::Camera* zoom = cam.Get();
    const engine::Transform* aim = shootPoint.Get();
    if (zoom == nullptr || aim == nullptr || !hasScope) {
        return;
    }
    zoom->LookAt(aim->Position());
}

bool PlayerShootingRangeController::CanFire(FireType type) const {
    return fireType == type && engine::Time().time - timeShoot >= static_cast<double>(firerate) - kRateSlack;
}

void PlayerShootingRangeController::OnShot() {
    if (CanFire(FireType::Single)) {
        Fire();
    }
}

void PlayerShootingRangeController::OnRapidFire() {
    if (CanFire(FireType::Auto)) {
        Fire();
    }
}

void PlayerShootingRangeController::Fire() {
    // A level that has ended takes no more shots, even one asked for in the frame it ended.
    if (!object().ActiveInHierarchy()) {
        return;
    }
    --bullet;
    ++shotsFired;
    const engine::Camera* main = runtime().MainCamera();
    ShootingRangeMode* mode = ShootingRangeMode::Registered();
    if (main != nullptr && shootPoint.Get() != nullptr) {
        const engine::Vector3 screen = main->WorldToScreenPoint(shootPoint->Position());
        const engine::Ray ray = main->ScreenPointToRay({screen.x, screen.y});
        if (const std::optional<engine::RaycastHit> hit = runtime().physics().Raycast(ray)) {
            // Scenery takes the bullet without a record; only the board scores.
            if (MeteBoard* board = hit->collider->object().GetComponent<MeteBoard>()) {
                board->OnFire(hit->point);
            }
        } else if (mode != nullptr) {
            mode->OnMissShoot();
        }
    }
    FireAnim();
    timeShoot = engine::Time().time;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(gunClip);
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (ScreenShootingRangeGameplay* screen = ui->GetScreen<ScreenShootingRangeGameplay>()) {
            screen->UpdateBullet(bullet);
        }
    }
    if (bullet <= 0) {
        engine::Log::Debug("Het dan roi");
        if (mode != nullptr) {
            mode->OnDoneLevel();
        }
    }
}

void PlayerShootingRangeController::FireAnim() {
    if (PlayerMovement* movement = playerMovement.Get()) {
        movement->OnFire();
    }
    if (engine::ParticleSystem* smoke = fxSmoke.Get()) {
        smoke->Play();
    }
    if (engine::ParticleSystem* flash = fxFire.Get()) {
        flash->Play();
    }
    Kick();
}

// The picture alone kicks toward the shooter with its muzzle rising and settles back; the aim's own
// recoil is the mover's.
void PlayerShootingRangeController::Kick() {
    engine::Transform* view = tfView.Get();
    if (view == nullptr) {
        return;
    }
    engine::TweenSet& tweens = runtime().tweens();
    tweens.Kill(view);
    view->SetLocalPosition(viewRestPosition_);
    view->SetLocalRotation(viewRestRotation_);
    const engine::Vector3 back = viewRestPosition_ + engine::Vector3(0.0f, 0.0f, kKickBack);
    const engine::Quaternion lifted = engine::Quaternion::Euler(-kKickLift, 0.0f, 0.0f) * viewRestRotation_;
    const engine::Ref<engine::Transform> handle(*view);
    tweens.MoveLocal(*view, back, kKickSeconds, {.ease = engine::Ease::OutQuad, .onComplete = [this, handle] {
                                                     if (engine::Transform* v = handle.Get()) {
                                                         runtime().tweens().MoveLocal(
                                                             *v, viewRestPosition_, kKickSeconds * 3.0f,
                                                             {.ease = engine::Ease::InOutQuad});
                                                     }
                                                 }});
    tweens.RotateLocal(*view, lifted, kKickSeconds, {.ease = engine::Ease::OutQuad, .onComplete = [this, handle] {
                                                         if (engine::Transform* v = handle.Get()) {
                                                             runtime().tweens().RotateLocal(
                                                                 *v, viewRestRotation_, kKickSeconds * 3.0f,
                                                                 {.ease = engine::Ease::InOutQuad});
                                                         }
                                                     }});
}
