// The range shooter: its bullets, its fire rate and the shot itself. A shot is a ray from the main
// camera through the aim point (`shootPoint`) on the screen; the board it strikes scores it, a
// ray into empty space is a miss. Every shot costs a bullet, kicks the aim, puffs smoke and plays
// the gun's sound; the last one ends the level. A scoped gun turns the zoom camera to follow the
// aim.
#pragma once

#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/framework/PoolElement.h"
#include "game/guns/FireType.h"
#include "game/modes/range/PlayerMovement.h"

class PlayerShootingRangeController : public PoolElement {
public:
    FireType fireType = FireType::Single;       // Single: a shot a press; Auto: shots while held
    engine::Ref<engine::Transform> shootPoint;  // the aim point: shots go through it on the screen
    float firerate = 0.3f;                      // least seconds between two shots
    int bullet = 0;                             // bullets left
    int shotsFired = 0;                         // shots since it was made, for reports
    double timeShoot = 0.0;                     // game time of the last shot
    engine::Ref<engine::Camera> cam;            // the zoom camera, from the game manager at start
    bool hasScope = false;                      // the zoom camera follows the aim
    engine::Ref<engine::ParticleSystem> fxSmoke;
    engine::Ref<engine::ParticleSystem> fxFire;  // the muzzle flash
    engine::Ref<engine::Transform> tfView;       // the gun's picture, which kicks back on a shot
    engine::Ref<PlayerMovement> playerMovement;
    engine::AudioClip gunClip;  // the shot sound

    void OnStart() override;
    // Turns a scoped gun's zoom camera to look at the aim point.
    void LookAt();
    // The fire button's gates: a press fires a Single gun, holding fires an Auto one, each only
    // once `firerate` has passed since the last shot.
    void OnShot();
    void OnRapidFire();
    // One shot, without a gate.
    void Fire();
    // The kick, smoke and flash without a shot.
    void FireAnim();
    void SetBullet(int maxBullet) { bullet = maxBullet; }
    void SetGunSound(engine::AudioClip clip) { gunClip = std::move(clip); }

    [[nodiscard]] bool CanFire(FireType type) const;

private:
    void Kick();

    engine::Vector3 viewRestPosition_;  // the picture's placement as its template built it
    engine::Quaternion viewRestRotation_;
};
