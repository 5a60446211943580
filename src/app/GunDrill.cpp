// Working a gun by its controls.
#include "app/GunDrill.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "game/guns/parts/AWMReloadPart.h"
#include "game/guns/parts/AnacondaBackTrigger.h"
#include "game/guns/parts/AnacondaMagazine.h"
#include "game/guns/parts/BoxMagazine.h"
#include "game/guns/parts/FireSelector.h"
#include "game/guns/parts/M2Magazine.h"
#include "game/guns/parts/M2ReloadPart.h"
#include "game/guns/parts/ReloadPartBase.h"
#include "game/guns/parts/SafetyLever.h"

namespace app {

namespace {

// Presses a gun's controls in the order its parts call for and runs the game on after each press,
// so that the next press meets a part that has stopped moving. Ready begins with Load, Empty
// repeats Fire, and the presses go through the four callbacks in Controls. Parts are looked up
// afresh in each call, and the steps for a part the gun lacks are skipped.
constexpr double kMotion = 0.45;  // seconds that cover any one slide, swing or cycle

template <typename T>
T* Find(GunBase& gun) {
    return gun.object().GetComponentInChildren<T>(true);
}

}  // namespace

// The callbacks hold the gun by reference, so the gun must outlive the drill.
GunDrill::GunDrill(GunBase& gun, engine::Runtime& runtime)
    : GunDrill(gun, runtime,
               {[&gun] { gun.OnReload(); }, [&gun] { gun.OnReloadPart(); }, [&gun] { gun.OnLock(); },
                [&gun] { gun.OnShoot(); }}) {}

GunDrill::GunDrill(GunBase& gun, engine::Runtime& runtime, Controls controls)
    : gun_(gun), runtime_(runtime), controls_(std::move(controls)) {}

void GunDrill::Load() {
    if (AnacondaMagazine* cylinder = Find<AnacondaMagazine>(gun_)) {
        if (cylinder->anacondaReloadState == AnacondaReloadState::None) {
            controls_.magazine();
        }
        // Looks every 0.1 s for at most 60 turns, 6 seconds in all, so a cylinder that never gets
        // to MagReady cannot hold the drill up for good.
        for (int i = 0; i < 60 && cylinder->anacondaReloadState != AnacondaReloadState::MagReady; ++i) {
            Wait(0.1);
        }
        controls_.magazine();
        Wait(kMotion);
        return;
    }
    if (M2Magazine* belt = Find<M2Magazine>(gun_)) {
        M2ReloadPart* cover = belt->reloadPart.Get();
        // Only a locked cover needs the slide before the belt goes in; one found unlocked is left
        // as it is.
        if (cover != nullptr && cover->isLock) {
            controls_.slide();
            Wait(cover->rotateSpeed + 0.1);
        }
        controls_.magazine();
        Wait(belt->reloadSpeed + 0.2);
        controls_.slide();
        Wait((cover != nullptr ? cover->rotateSpeed : 0.0) + 0.1);
        return;
    }
    if (BoxMagazine* magazine = Find<BoxMagazine>(gun_)) {
        // A magazine already in is taken out first, so the press after it puts one in.
        if (magazine->isReloaded) {
            controls_.magazine();
            Wait(magazine->reloadSpeed + 0.1);
        }
        controls_.magazine();
        Wait(magazine->reloadSpeed + 0.1);
    }
}

void GunDrill::Ready() {
    Load();
    if (Find<ReloadPartBase>(gun_) != nullptr) {
        controls_.slide();
        Wait(kMotion);
    }
    if (FireSelector* selector = Find<FireSelector>(gun_)) {
        // Four presses at most, so a selector that never comes to Auto still ends the loop.
        for (int i = 0; i < 4 && selector->fireType != FireType::Auto; ++i) {
            controls_.lock();
            Wait(selector->speed + 0.05);
        }
    } else if (SafetyLever* lever = Find<SafetyLever>(gun_)) {
        if (!lever->isLocked) {
            controls_.lock();
            Wait(lever->rotateSpeed + 0.05);
        }
    } else if (AnacondaBackTrigger* hammer = Find<AnacondaBackTrigger>(gun_)) {
        if (!hammer->isLock) {
            controls_.lock();
            Wait(hammer->rotateSpeed + 0.05);
        }
    }
}

bool GunDrill::Fire() {
    const float before = gun_.bulletCount;
    controls_.fire();
    // Compared before the wait, so only a bullet taken by the press itself counts as a shot.
    const bool fired = gun_.bulletCount < before;
    // The longer of the two: a fireRate of 0.1 still waits 0.35 s, one of 1.2 waits 1.2 s.
    Wait(std::max(static_cast<double>(gun_.gunData.gunConfig.fireRate), 0.35));
    // After the last bullet there is nothing left to chamber, so the bolt stays as it is.
    if (fired && gun_.bulletCount > 0 && Find<AWMReloadPart>(gun_) != nullptr) {
        controls_.slide();
        Wait(kMotion);
    }
    return fired;
}

int GunDrill::Empty(int limit) {
    int shots = 0;
    for (int i = 0; i < limit && gun_.bulletCount > 0; ++i) {
        // A press that takes no bullet would be followed by others like it, so the count ends
        // here.
        if (!Fire()) {
            break;
        }
        ++shots;
    }
    return shots;
}

}  // namespace app
