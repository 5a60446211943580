// The shot and sustained fire of the automatic family.
#include "game/guns/controllers/AutomaticController.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/framework/AudioManager.h"

namespace {

// The fire rate is met a millisecond early, so that a rate the clock's frames divide evenly is not
// pushed a frame late by rounding.
constexpr double kRateSlack = 0.001;

}  // namespace

void AutomaticController::OnShoot() {
    if (traits_.logsOnShoot) {
        engine::Log::Debug("Onshoot");
    }
    if (bulletCount != 0) {
        UnlockMasterMode();
    }
    OnFire();
}

void AutomaticController::OnFire() {
    if (!CheckShoot()) {
        if (!traits_.refusalLog.empty()) {
            engine::Log::Debug(std::string(traits_.refusalLog));
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(gunData.gunSound.empty);
        }
        return;
    }
    Fire();
    timeShoot = runtime().time().time;
}

void AutomaticController::RapidFire() {
    if (!traits_.sustains) {
        return;
    }
    const double since = runtime().time().time - timeShoot;
    if (since >= static_cast<double>(gunData.gunConfig.fireRate) - kRateSlack && CheckShoot() &&
        fireType == FireType::Auto) {
        OnFire();
    }
}
