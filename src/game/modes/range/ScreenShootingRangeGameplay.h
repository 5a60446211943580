// The screen over a running range level: the gun's icon, the level, the points against the points
// needed, the bullets and the countdown; a flash with each shot's score and an emoji after a
// near-centre shot; the fire button that drives the shooter, back, menu and settings. It keeps
// the level's shots and, at the end, records the unlock of a passed level and opens the result.
// Only its four buttons take touches: a drag anywhere else aims.
#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UiRaycaster.h"
#include "engine/VectorSprite.h"
#include "game/core/GunType.h"
#include "game/core/ScreenBase.h"
#include "game/core/ShootingRangeAsset.h"
#include "game/modes/range/HitPoint.h"
#include "game/modes/simulator/ButtonCustom.h"

class PlayerShootingRangeController;

class ScreenShootingRangeGameplay : public ScreenBase {
public:
    static constexpr double kFlashSeconds = 1.0;  // real seconds a shot's flash stays up

    engine::Ref<engine::Image> imgGunicon;
    engine::Ref<engine::Text> tmpBulletCount;
    engine::Ref<engine::Text> tmpLevel;
    engine::Ref<engine::Text> tmpTotalPointCount;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnMenu;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<ButtonCustom> btnFire;
    engine::Ref<engine::Transform> popupHit;  // the per-shot flash
    engine::Ref<engine::Text> tmpPointShoot;
    engine::Ref<engine::Text> tmpTimer;
    engine::Ref<engine::Transform> tfTimer;  // the countdown's panel, up only while one runs
    engine::Ref<engine::UiRaycaster> raycaster;
    engine::Ref<engine::Image> imgEmoji;
    std::vector<const engine::VectorSprite*> ListSpriteEmoji;  // content sprites; not owned
    // Keyboard and gamepad hints, shown while keys are in use.
    engine::Ref<engine::Text> tmpShortcuts;

    float currentPoint = 0.0f;
    int maxPoint = 0;
    std::vector<HitPoint> ListHitPoints;    // the level's shots in firing order
    engine::Vector2 defaultAnchorPosition;  // the emoji's resting place
    bool isAnim = false;                    // the emoji is animating

    void OnInit() override;
    ScreenShootingRangeGameplay& SetPlayer(PlayerShootingRangeController* shooter);
    ScreenShootingRangeGameplay& InitData(const ShootingRangeContent& content, int index);
    void UpdateBullet(int bulletCount);
    void UpdatePoint(float point, engine::Vector3 localPosition, float percentX, float percentY);
    void PlayEmoji();
    [[nodiscard]] bool IsCompleteChallenge() const;
    void OnDoneLevel(int indexLevel, GunType gunType);
    void UpdateTimer(float timeRemaining);
    void UpdateTimer();
    void ActiveRaycaster();

    [[nodiscard]] PlayerShootingRangeController* Player() const { return player.Get(); }

private:
    void OnBackClicked();
    void OnMenuClicked();
    void OnSettingClicked();
    // The shooter while its level runs; none once the level's gun is gone.
    [[nodiscard]] PlayerShootingRangeController* LivePlayer() const;

    engine::Ref<PlayerShootingRangeController> player;
};
