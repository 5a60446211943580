// The design every rifle and submachine-gun controller shares: the readiness vote over the
// gun's parts, the shot (effects, sound, bullet, recoil, the parts' own cycle, the screen's
// notice), sustained fire paced by the catalogue's fire rate, the recoil kick and its return,
// and the broadcasts of the on-screen buttons. The models differ only in the few choices a
// subclass gives in its constructor.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "game/guns/GunBase.h"
#include "game/guns/GunElementBase.h"

class AutomaticController : public GunBase {
public:
    // How a model forwards the magazine's notices to its parts.
    enum class MagazineNotices {
        None,         // the parts never hear of the magazine
        InAndOut,     // in as in, out as out
        OutOnlyAsOut  // the rifle way: in is heard as out, and out as out (out also empties the gun)
    };
    // Where the torch and the buzz fall in a shot.
    enum class EffectOrder {
        BeforeSound,  // particles, buzz, torch, sound, bullet, recoil
        AfterRecoil   // particles, sound, bullet, recoil, torch, buzz
    };

    FireType fireType = FireType::None;  // the current fire mode
    std::vector<engine::Ref<GunElementBase>> gunElementList;  // the parts; broadcasts go in this order
    bool isHitch = false;                 // from a kick until its rotation has returned
    engine::Vector3 cachdeBodyPos;        // gunBody's local position at init: the rest of the recoil
    float hitchStregth = 0.0f;            // degrees carried into the next kick
    float hitchTime = 0.05f;              // seconds of the recoil kick
    float rehitchTime = 0.2f;             // seconds of the recoil return
    double timeShoot = 0.0;               // game time of the last shot that fired
    engine::Ref<engine::ParticleSystem> fxFire;   // muzzle flash
    engine::Ref<engine::ParticleSystem> fxSmoke;  // muzzle smoke

    void OnInit(const GunData& data) override;
    void OnShoot() override;
    void RemoveBullet() override { GunBase::RemoveBullet(); }
    void RapidFire() override;
    void OnMagazineIn() override;
    void OnMagazineOut() override;
    void SetFireType(FireType type) override { fireType = type; }
    void OnReload() override;
    void OnReloadPart() override;
    void OnLock() override;

    // The recoil kick: the muzzle rises and the gun pushes back, then ReHitch settles it.
    void Hitch();
    void ReHitch();

protected:
    AutomaticController(bool logsOnShoot, MagazineNotices notices, EffectOrder order)
        : logsOnShoot_(logsOnShoot), notices_(notices), order_(order) {}

    // The parts' vote: every part ready and a bullet left.
    [[nodiscard]] bool CheckShoot();

private:
    void OnFire();
    template <typename Fn>
    void Broadcast(Fn&& fn);

    bool logsOnShoot_;
    MagazineNotices notices_;
    EffectOrder order_;
};
