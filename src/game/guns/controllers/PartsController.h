// What every controller of a gun with parts shares: the parts in order and the broadcasts to
// them, the readiness vote, the magazine's notices as the model forwards them, the recoil kick
// and its return, and the shot itself told as the order of its steps, which is where the models
// differ. The automatic guns add the fire mode and sustained fire; the handguns fire on presses.
#pragma once

#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "game/guns/GunBase.h"
#include "game/guns/GunElementBase.h"

class PartsController : public GunBase {
public:
    // How a model forwards the magazine's notices to its parts.
    enum class MagazineNotices {
        None,          // the parts never hear of the magazine
        InAndOut,      // in as in, out as out
        OutOnly,       // out as out; in is not passed on
        OutOnlyAsOut,  // the rifle way: in is heard as out, and out empties the gun as well
    };
    // The steps of a shot that fired, in a model's own order.
    enum class ShotStep { Particles, Vibrate, Flash, Sound, Bullet, Kick, Parts, Screen };

    std::vector<engine::Ref<GunElementBase>> gunElementList;  // the parts; broadcasts go in this order
    bool isHitch = false;           // from a kick until its rotation has returned
    engine::Vector3 cachdeBodyPos;  // gunBody's local position at init: the rest of the recoil
    float hitchStregth = 0.0f;      // degrees: carried into the next kick, or a fixed kick's angle
    float hitchTime = 0.05f;        // seconds of the recoil kick
    float rehitchTime = 0.2f;       // seconds of the recoil return
    engine::Ref<engine::ParticleSystem> fxFire;   // muzzle flash
    engine::Ref<engine::ParticleSystem> fxSmoke;  // muzzle smoke

    void OnInit(const GunData& data) override;
    void RemoveBullet() override { GunBase::RemoveBullet(); }
    void OnMagazineIn() override;
    void OnMagazineOut() override;
    void OnReload() override;
    void OnReloadPart() override;
    void OnLock() override;

    // The recoil kick: the muzzle rises and the gun pushes back, then ReHitch settles it.
    void Hitch();
    void ReHitch();

protected:
    PartsController(MagazineNotices notices, std::span<const ShotStep> order, bool fixedKick = false)
        : notices_(notices), order_(order), fixedKick_(fixedKick) {}

    // The parts' vote: every part ready and a bullet left.
    [[nodiscard]] bool CheckShoot();
    // Runs the steps of a shot that fired, in the model's order.
    void Fire();

    template <typename Fn>
    void Broadcast(Fn&& fn) {
        for (const engine::Ref<GunElementBase>& element : gunElementList) {
            if (GunElementBase* part = element.Get()) {
                fn(*part);
            }
        }
    }

private:
    MagazineNotices notices_;
    std::span<const ShotStep> order_;
    bool fixedKick_;  // every kick goes to hitchStregth itself, which never changes
};
