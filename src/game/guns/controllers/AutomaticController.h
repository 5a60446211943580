// The rifles, submachine guns, sniper rifles and the heavy machine gun: a press on the fire
// button or the trigger tries one shot, and while it is held `RapidFire` adds one each time the
// catalogue's fire rate allows, in the Auto mode only (where the model fires sustained at all).
#pragma once

#include <span>
#include <string_view>

#include "game/guns/controllers/PartsController.h"

class AutomaticController : public PartsController {
public:
    FireType fireType = FireType::None;  // the current fire mode
    double timeShoot = 0.0;              // game time of the last shot that fired

    void OnShoot() override;
    void RapidFire() override;
    void SetFireType(FireType type) override { fireType = type; }

    // The two effect orders of the family.
    static constexpr ShotStep kStandardOrder[] = {ShotStep::Particles, ShotStep::Vibrate, ShotStep::Flash,
                                                  ShotStep::Sound,     ShotStep::Bullet,  ShotStep::Kick,
                                                  ShotStep::Parts,     ShotStep::Screen};
    static constexpr ShotStep kLateFlashOrder[] = {ShotStep::Particles, ShotStep::Sound,   ShotStep::Bullet,
                                                   ShotStep::Kick,      ShotStep::Flash,   ShotStep::Vibrate,
                                                   ShotStep::Parts,     ShotStep::Screen};

protected:
    struct Traits {
        bool logsOnShoot = true;          // writes "Onshoot" on every attempt
        bool sustains = true;             // a held button adds shots in Auto
        std::string_view refusalLog;      // written before the empty click, if any
    };

    AutomaticController(Traits traits, MagazineNotices notices, std::span<const ShotStep> order)
        : PartsController(notices, order), traits_(traits) {}

private:
    void OnFire();

    Traits traits_;
};
