// One level of the shooting range: the board at the level's distance, the first-person gun with
// the level's bullets, the countdown with its warning beeps, and the level's end — the board
// sliding home, confetti for a pass and a second's pause before the result. While a level is up
// the main camera looks down the range in perspective; it goes back to the simulator's flat view
// when the range is hidden.
#pragma once

#include <cstdint>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "game/core/MonoSingleton.h"
#include "game/core/ShootingRangeAsset.h"

class PlayerShootingRangeController;
class MeteBoard;

class ShootingRangeMode : public MonoSingleton<ShootingRangeMode> {
public:
    static constexpr float kUnitsPerMetre = 0.25f / 5.0f;  // the board's distance in scene units
    static constexpr float kFieldOfView = 60.0f;           // degrees, vertical, down the range
    static constexpr float kCameraBack = 0.5f;             // units behind the board's home
    static constexpr float kGunPlaneDistance = 1.0f;       // units in front of the camera
    static constexpr float kGunPlaneScale = 0.165f;        // world units per first-person unit
    static constexpr float kZoomFactor = 4.0f;             // the scope sees this much narrower
    static constexpr double kResultPause = 1.0;            // real seconds before the result
    static constexpr float kBoardHomeSeconds = 1.0f;
    static constexpr int kWarningFrom = 4;  // seconds left when the beeps begin
    // The range's ceiling is drawn by the zoom view alone: the main view leaves it to the frame's
    // black, which is what an unlit roof looks like, and spares the software renderer a fifth of the
    // screen. Under the scenery's layer, which hangs below it.
    static constexpr int kCeilingLayer = 1;

    ShootingRangeContent content;
    int shootingRangeIndex = 0;
    engine::Ref<engine::Transform> tfBoardContainer;  // the board's parent; its origin is the board's home
    engine::Ref<engine::Transform> tfFppGun;          // the first-person gun's parent, in front of the camera
    engine::Ref<engine::Transform> tfBG;              // the range's scenery
    const engine::Prefab* tfboard = nullptr;          // the board template; not owned
    engine::Ref<engine::ParticleSystem> fxConfetti;
    engine::Ref<engine::Camera> mainCamera;  // switched to the range's view while it is up
    engine::Ref<PlayerShootingRangeController> currentPlayer;
    engine::Ref<MeteBoard> currentBoard;
    bool isPlayingLevel = false;
    bool timerIsRunning = false;
    float timeRemaining = 10.0f;
    bool isWarning = false;

    // Same as OnHide.
    void OnInit() { OnHide(); }
    // Builds and starts level `index` of `content`.
    void OnShow(const ShootingRangeContent& level, int index);
    void ReplayLevel() { OnShow(content, shootingRangeIndex); }
    // Ends the running level: the gun goes, the board slides home, the result follows.
    void OnDoneLevel();
    void OnMissShoot();
    // Tears the level down and gives the camera back.
    void OnHide();

    // The countdown.
    void OnUpdate() override;

    // Where a level `metres` away puts the board in the container's space.
    [[nodiscard]] static engine::Vector3 BoardPosition(int metres);
    [[nodiscard]] bool IsRangeView() const { return rangeView_; }
    // The warning routine of the level, if one is running.
    [[nodiscard]] bool IsWarningRunning() const { return warning_.IsRunning(); }

private:
    void CountDownTimer(int maxTime);
    engine::Routine Warning();
    void ShowRangeView();
    void HideRangeView();
    void ClearChildren(const engine::Ref<engine::Transform>& parent);

    engine::RoutineHandle warning_;
    bool levelEnded_ = true;  // the running level has had its end; later calls change nothing
    bool rangeView_ = false;
    // The main camera's own view, given back when the range hides.
    struct SavedView {
        engine::Vector3 position;
        engine::Quaternion rotation;
        bool orthographic = true;
        float size = 5.0f;
        float fieldOfView = 60.0f;
        float nearPlane = 0.3f;
        float farPlane = 1000.0f;
        std::uint32_t layerMask = 0xffffffffu;
    } saved_;
};
