// The level run.
#include "game/modes/range/ShootingRangeMode.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/framework/AudioManager.h"
#include "game/framework/PoolManager.h"
#include "game/framework/SceneObjectExtension.h"
#include "game/modes/range/MeteBoard.h"
#include "game/modes/range/PlayerShootingRangeController.h"
#include "game/modes/range/ScreenShootingRangeGameplay.h"

namespace {

// The board travels out along this line from its home, and the camera looks along it.
constexpr engine::Vector3 kRangeLine{0.02f, 0.0f, 1.0f};

// Looked up afresh at each use and null while there is no UIManager, so callers test the result
// before using it.
ScreenShootingRangeGameplay* Screen() {
    UIManager* ui = UIManager::Instance();
    return ui != nullptr ? ui->GetScreen<ScreenShootingRangeGameplay>() : nullptr;
}

void SetActive(const engine::Ref<engine::Transform>& tf, bool active) {
    if (engine::Transform* t = tf.Get()) {
        t->object().SetActive(active);
    }
}

}  // namespace

// Puts the board on kRangeLine: x is a fiftieth of z, the same 0.02 slope, so the two must change
// together. At 0.05 units per metre, 50 metres gives d = 2.5 and the position (0.05, 0, 2.5).
engine::Vector3 ShootingRangeMode::BoardPosition(int metres) {
    const float d = static_cast<float>(metres) * kUnitsPerMetre;
    return {d / 50.0f, 0.0f, d};
}

void ShootingRangeMode::ClearChildren(const engine::Ref<engine::Transform>& parent) {
    if (engine::Transform* t = parent.Get()) {
        SceneObjectExtension::DestroyAllChild(t->object());
    }
}

void ShootingRangeMode::OnShow(const ShootingRangeContent& level, int index) {
    // A level left during its warning must not beep into this one.
    warning_.Stop();
    // ReplayLevel passes content itself, so level can be this very member; from here on the method
    // reads content.
    content = level;
    shootingRangeIndex = index;
    // Opens the level for exactly one OnDoneLevel, which returns at once while this flag is set.
    levelEnded_ = false;
    SetActive(tfBoardContainer, true);
    SetActive(tfFppGun, true);
    SetActive(tfBG, true);
    ClearChildren(tfBoardContainer);
    ShowRangeView();
    // Confetti of the last pass waited, frozen, while the range was hidden.
    if (engine::ParticleSystem* confetti = fxConfetti.Get()) {
        confetti->Stop();
        confetti->Clear();
    }

    const std::vector<ChallengeContent>& levels = content.gunChallenge.listChanllenges;
    // A bad index leaves the range on view with an empty board container, and no countdown is
    // started.
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        engine::Log::Error("No level " + std::to_string(index) + " for " + std::string(GunTypeName(content.gunType)));
        return;
    }
    const ChallengeContent& challenge = levels[static_cast<std::size_t>(index)];
    PoolManager* pools = PoolManager::Instance();

    currentBoard.Reset();
    if (engine::Transform* board = pools != nullptr ? pools->SpawnObject(tfboard) : nullptr) {
        // The spawned board's own rotation is read before the change of parent and written back
        // after it, so it holds in the container's space whatever SetParent does to the local
        // values.
        const engine::Vector3 euler = board->LocalEulerAngles();
        SceneObjectExtension::SetParent(*board, tfBoardContainer.Get());
        board->SetLocalEulerAngles(euler);
        board->SetLocalPosition(BoardPosition(challenge.distance));
        currentBoard = board->object().GetComponent<MeteBoard>();
    }

    currentPlayer.Reset();
    engine::Transform* gun = pools != nullptr ? pools->SpawnObject(content.gunPrefab.simulator) : nullptr;
    if (gun != nullptr) {
        // The gun keeps its position as well as its rotation across the change of parent, because
        // the prefab's own offset places it in front of the camera; the board's position comes
        // from the level's distance instead.
        const engine::Vector3 position = gun->LocalPosition();
        const engine::Vector3 euler = gun->LocalEulerAngles();
        SceneObjectExtension::SetParent(*gun, tfFppGun.Get());
        gun->SetLocalPosition(position);
        gun->SetLocalEulerAngles(euler);
        currentPlayer = gun->object().GetComponent<PlayerShootingRangeController>();
    }
    if (PlayerShootingRangeController* player = currentPlayer.Get()) {
        player->bullet = challenge.maxBullet;
        player->gunClip = content.clipGunShoot;
    } else {
        engine::Log::Error("No first-person gun for " + std::string(GunTypeName(content.gunType)));
    }

    CountDownTimer(challenge.maxTime);
    // The screen comes last, when the player already has its bullets and clip and the countdown
    // its starting value.
    if (ScreenShootingRangeGameplay* screen = Screen()) {
        screen->SetPlayer(currentPlayer.Get()).InitData(content, index).OnShow();
    }
}

void ShootingRangeMode::CountDownTimer(int maxTime) {
    // Zero means a level without a time limit: the flags stay as they are, no countdown starts,
    // and UpdateTimer is called without a time.
    if (maxTime == 0) {
        if (ScreenShootingRangeGameplay* screen = Screen()) {
            screen->UpdateTimer();
        }
        return;
    }
    timerIsRunning = true;
    isPlayingLevel = true;
    timeRemaining = static_cast<float>(maxTime);
    isWarning = false;
}

// Both flags must be up for time to pass, so clearing isPlayingLevel alone, as OnDoneLevel and
// OnHide do, is enough to stop the clock.
void ShootingRangeMode::OnUpdate() {
    if (!timerIsRunning || !isPlayingLevel) {
        return;
    }
    if (timeRemaining > 0.0f) {
        // isWarning lets the routine start once per countdown. A level of four seconds or less
        // meets the condition on its first update.
        if (timeRemaining <= static_cast<float>(kWarningFrom) && !isWarning) {
            engine::Log::Error(isPlayingLevel ? "True" : "False");
            isWarning = true;
            warning_.Stop();
            warning_ = StartRoutine(Warning());
        }
        // Time may reach or pass zero here, but the level ends on the next update, which finds
        // nothing left and takes the path below.
        timeRemaining -= engine::Time().deltaTime;
        if (ScreenShootingRangeGameplay* screen = Screen()) {
            screen->UpdateTimer(timeRemaining);
        }
        return;
    }
    engine::Log::Debug("Time has run out!");
    isWarning = false;
    timerIsRunning = false;
    timeRemaining = 0.0f;
    OnDoneLevel();
    timerIsRunning = false;
    isPlayingLevel = false;
}

// At most four beeps a second apart, the first a second after the warning begins.
engine::Routine ShootingRangeMode::Warning() {
    // The beep comes before the test, so the count runs 2, 1, 0, -1 and the fourth beep still
    // sounds before the loop breaks. OnDoneLevel stops the routine if the level ends sooner.
    int count = 3;
    while (true) {
        co_await engine::WaitSeconds{1.0};
        --count;
        engine::Log::Debug("Warning beep");
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayOnceShot(AudioType::WARNING);
        }
        if (count < 0) {
            break;
        }
    }
}

// Runs the ending in stages: the gun and the gameplay screen go at once, the board takes a second
// to slide home, then finish plays any confetti and waits out the pause before the result.
void ShootingRangeMode::OnDoneLevel() {
    // The last bullet and the end of the time can meet in one frame; the level ends once.
    if (levelEnded_) {
        return;
    }
    levelEnded_ = true;
    warning_.Stop();
    isPlayingLevel = false;
    SetActive(tfFppGun, false);
    ClearChildren(tfFppGun);
    if (ScreenShootingRangeGameplay* screen = Screen()) {
        screen->OnHide();
    }
    MeteBoard* board = currentBoard.Get();
    // Runs after the slide, when the mode or the screen may be gone, so it holds a Ref and checks
    // both instead of trusting a raw this.
    const auto finish = [self = engine::Ref<ShootingRangeMode>(this)] {
        ShootingRangeMode* mode = self.Get();
        ScreenShootingRangeGameplay* screen = Screen();
        if (mode == nullptr || screen == nullptr) {
            return;
        }
        if (screen->IsCompleteChallenge()) {
            if (engine::ParticleSystem* confetti = mode->fxConfetti.Get()) {
                confetti->Play();
            }
        }
        // The pause follows a pass and a failure alike; only the confetti depends on the challenge
        // being complete. Both objects are looked up again afterwards, since either can go during
        // the wait.
        mode->runtime().tweens().DelayedCall(
            kResultPause,
            [self] {
                ShootingRangeMode* done = self.Get();
                if (ScreenShootingRangeGameplay* result = Screen(); done != nullptr && result != nullptr) {
                    result->OnDoneLevel(done->shootingRangeIndex, done->content.gunType);
                }
            },
            mode->Life());
    };
    // Without a board there is nothing to slide, yet the result must still follow, so finish is
    // called directly.
    if (board == nullptr) {
        finish();
        return;
    }
    const engine::Vector3 at = board->transform().LocalPosition();
    // Positive x and z become 0 and other values are kept: a board at (0.05, 0, 2.5) goes to (0,
    // 0, 0), the container's origin.
    const engine::Vector3 home{at.x > 0.0f ? 0.0f : at.x, 0.0f, at.z > 0.0f ? 0.0f : at.z};
    runtime().tweens().MoveLocal(board->transform(), home, kBoardHomeSeconds,
                                 {.ease = engine::Ease::Linear, .onComplete = finish});
}

void ShootingRangeMode::OnMissShoot() {
    if (MeteBoard* board = currentBoard.Get()) {
        board->OnMissShoot();
    }
}

// Also serves as OnInit, when no range view has been set up yet; HideRangeView then leaves the
// camera alone.
void ShootingRangeMode::OnHide() {
    isPlayingLevel = false;
    SetActive(tfBoardContainer, false);
    SetActive(tfFppGun, false);
    SetActive(tfBG, false);
    ClearChildren(tfBoardContainer);
    ClearChildren(tfFppGun);
    HideRangeView();
}

// The camera stands on the board's line half a unit behind its home, looking out along it, so the
// board's centre keeps one screen point at every distance; the first-person gun's plane hangs in
// front of it.
void ShootingRangeMode::ShowRangeView() {
    engine::Camera* camera = mainCamera.Get();
    const engine::Transform* container = tfBoardContainer.Get();
    if (camera == nullptr || container == nullptr) {
        return;
    }
    engine::Transform& eye = camera->transform();
    // The camera's own view is saved only on the way in. A replay calls this with the range view
    // already up, and saving again would overwrite the flat view with the range's.
    if (!rangeView_) {
        saved_ = {eye.Position(),        eye.Rotation(),      camera->IsOrthographic(), camera->OrthographicSize(),
                  camera->FieldOfView(), camera->NearPlane(), camera->FarPlane()};
        rangeView_ = true;
    }
    // The line is given in the container's space, so turning the container turns the camera and
    // the gun plane with it.
    const engine::Vector3 forward = container->TransformDirection(kRangeLine.Normalized());
    const engine::Vector3 position = container->Position() - forward * kCameraBack;
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(forward);
    eye.SetPosition(position);
    eye.SetRotation(rotation);
    camera->SetPerspective(kFieldOfView, saved_.nearPlane, saved_.farPlane);
    camera->SetLayerMask(saved_.layerMask & ~(1u << kCeilingLayer));
    if (engine::Transform* gunPlane = tfFppGun.Get()) {
        // One unit ahead of a camera that stands half a unit behind the board's home, the gun
        // plane lies half a unit beyond that home.
        gunPlane->SetPosition(position + forward * kGunPlaneDistance);
        gunPlane->SetRotation(rotation);
        gunPlane->SetLocalScale(engine::Vector3::One() * kGunPlaneScale);
    }
    if (GameManager* game = GameManager::Registered()) {
        if (engine::Camera* zoom = game->cameraZoom.Get()) {
            zoom->transform().SetPosition(position);
            zoom->transform().SetRotation(rotation);
            // The zoom camera shares the main camera's place and direction and differs in its
            // angle: 60 / 4 = 15 degrees.
            zoom->SetPerspective(kFieldOfView / kZoomFactor, saved_.nearPlane, saved_.farPlane);
        }
    }
}

void ShootingRangeMode::HideRangeView() {
    engine::Camera* camera = mainCamera.Get();
    // Without a saved view there is nothing to give back; a second hide, or one before the first
    // show, would otherwise write stale or default values to the camera.
    if (!rangeView_ || camera == nullptr) {
        return;
    }
    rangeView_ = false;
    camera->transform().SetPosition(saved_.position);
    camera->transform().SetRotation(saved_.rotation);
    camera->SetLayerMask(saved_.layerMask);
    // The projection is restored by the kind it had, since size belongs to the orthographic view
    // and the field of view to the perspective one.
    if (saved_.orthographic) {
        camera->SetOrthographic(saved_.size, saved_.nearPlane, saved_.farPlane);
    } else {
        camera->SetPerspective(saved_.fieldOfView, saved_.nearPlane, saved_.farPlane);
    }
}
