// The loading scene's driver: loads "Home" in the background with its activation held back,
// turns the cylinder one chamber per step while a bullet drops into each, holds for the
// remote-configured number of seconds once Home is ready, then lets an app-open ad (when one is
// available) play before Home takes over.
//
// The hold comes from RemoteConfigControl when it has already read its persisted copies, and
// otherwise straight from the persisted copy in the preference store, so a hold fetched in one
// run applies from the next launch on even though the loading scene starts before the remote
// configuration has loaded anything.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

class LoadingControl : public engine::Component {
public:
    static constexpr const char* kHomeScene = "Home";
    static constexpr int kDefaultHoldSeconds = 6;
    static constexpr float kReadyProgress = 0.9f;      // the load's mark for "loaded, held back"
    static constexpr float kSettleSeconds = 0.1f;      // before the background load begins
    static constexpr float kBulletDropSeconds = 0.2f;  // real seconds between a turn and its bullet
    static constexpr float kTurnDegrees = 70.0f;       // the overshooting turn of one step
    static constexpr float kSpringDegrees = 50.0f;     // the spring back after it
    static constexpr float kRestDegrees = 60.0f;       // where one step comes to rest: one chamber

    // ---- set in the scene
    engine::Ref<engine::Transform> tfBulletContainer;       // the cylinder that turns
    std::vector<engine::Ref<engine::Transform>> tfBullets;  // activated one per step, in order

    void OnStart() override;

    // Starts the load routine for the scene `id`, held for `time` seconds once it is ready.
    void LoadScene(const std::string& id, float time);

    // The hold at start-up: time_load_startapp when it is within its range (1 to 30 s), else 6.
    [[nodiscard]] static int StartupHoldSeconds();

    // The load is loaded and waits to be activated (or is through): its progress has reached
    // the mark, which a load may report past but never need meet exactly.
    [[nodiscard]] static bool IsLoadReady(const engine::SceneLoad& load) {
        return load.isDone || load.progress >= kReadyProgress;
    }

    [[nodiscard]] float LoadingDuration() const { return loadingDuration; }
    [[nodiscard]] const std::shared_ptr<engine::SceneLoad>& Async() const { return async; }
    // Bullets shown so far.
    [[nodiscard]] int BulletsShown() const { return bulletsShown_; }

private:
    engine::Routine LoadRoutine(std::string id, float time);
    // One step of the cylinder: turn, spring back, settle, drop the bullet at `index`.
    void AnimateBullet(float stepTime, int index);
    void SpringBack();
    void Settle();
    void WaitForBullet();
    void DropBullet();
    // Tweens the cylinder to the step's start turned back by `degreesBack`, then calls `then`.
    void TurnTo(float degreesBack, float duration, void (LoadingControl::*then)());
    // The end of the hold (and of the app-open ad, if one played): Home may activate.
    static void AllowActivation(const std::shared_ptr<engine::SceneLoad>& load);

    float loadingDuration = static_cast<float>(kDefaultHoldSeconds);  // seconds
    std::shared_ptr<engine::SceneLoad> async;
    engine::RoutineHandle loadRoutine_;
    int bulletsShown_ = 0;
    // The step running: its time, its bullet and the cylinder's angles when it began.
    float stepTime_ = 0.0f;
    int bulletIndex_ = 0;
    engine::Vector3 stepStart_{};
};
