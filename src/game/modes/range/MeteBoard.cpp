// Holes and scores.
#include "game/modes/range/MeteBoard.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/core/UIManager.h"
#include "game/framework/AudioManager.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/modes/range/ScreenShootingRangeGameplay.h"

namespace {

// Turns a strike into a hole, a score and a report to the gameplay screen. The ring radii come
// from the markers, measured at start or by an earlier first shot. The strike's distance from the
// centre is taken in local space, and the score follows from it and the two radii. A miss reports
// zeros and leaves no hole.
ScreenShootingRangeGameplay* Screen() {
    UIManager* ui = UIManager::Instance();
    return ui != nullptr ? ui->GetScreen<ScreenShootingRangeGameplay>() : nullptr;
}

}  // namespace

void MeteBoard::OnStart() { Measure(); }

void MeteBoard::Measure() {
    // Set before the marker checks, so a shot does not measure again when a marker is missing;
    // that radius keeps its preset value.
    measured_ = true;
    const engine::Transform* centre = centerPos.Get();
    if (centre == nullptr) {
        return;
    }
    if (const engine::Transform* red = minPos.Get()) {
        redCircleDistance = engine::Vector3::Distance(centre->LocalPosition(), red->LocalPosition());
    }
    if (const engine::Transform* outer = maxPos.Get()) {
        maxDistance = engine::Vector3::Distance(centre->LocalPosition(), outer->LocalPosition());
    }
}

float MeteBoard::Score(float distance, float redRadius, float outerRadius) {
    if (distance < redRadius) {
        // Half the red radius gives 9.5. A distance is never negative, so the radius is above 0
        // here and can divide.
        return 10.0f - distance / redRadius;
    }
    if (distance < outerRadius) {
        // The inner fraction is 0 at the red edge, which gives 9, and nears 1 at the outer edge,
        // which gives 1; halfway scores 5.
        return 1.0f + 8.0f * (1.0f - (distance - redRadius) / (outerRadius - redRadius));
    }
    return 0.0f;
}

void MeteBoard::OnFire(engine::Vector3 point) {
    // A shot in the frame the board was spawned comes before its start.
    if (!measured_) {
        Measure();
    }
    engine::Transform* surface = container.Get();
    if (surface == nullptr || hole == nullptr) {
        return;
    }
    engine::SceneObject& made = hole->Instantiate(object().scene(), surface);
    made.transform().SetPosition(point);
    made.SetActive(true);
    // Placing the hole by world point and reading its local position back converts the strike into
    // the container's space.
    const engine::Vector3 local = made.transform().LocalPosition();

    const engine::Vector3 centre = centerPos.Get() != nullptr ? centerPos->LocalPosition() : engine::Vector3::Zero();
    const float dx = local.x - centre.x;
    const float dy = local.y - centre.y;
    const float score = Score(std::sqrt(dx * dx + dy * dy), redCircleDistance, maxDistance);
    // Strictly more than 9.5 means closer than half the red radius.
    if (score > kCelebrationPoint) {
        if (const std::optional<engine::AudioClip> clip = FrameWorkUtility::PickRandom(ListAudioClips)) {
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->PlaySound(*clip);
            }
        }
        if (ScreenShootingRangeGameplay* screen = Screen()) {
            screen->PlayEmoji();
        }
    }
    if (ScreenShootingRangeGameplay* screen = Screen()) {
        // The offsets lose their sign and become shares of the outer radius; a strike beyond the
        // rings can give more than 1.
        screen->UpdatePoint(score, local, std::fabs(dx) / maxDistance, std::fabs(dy) / maxDistance);
    }
}

void MeteBoard::OnMissShoot() {
    if (ScreenShootingRangeGameplay* screen = Screen()) {
        screen->UpdatePoint(0.0f, engine::Vector3::Zero(), 0.0f, 0.0f);
    }
}
