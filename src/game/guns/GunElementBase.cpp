// Base behaviour of the gun parts and the tutorial tracking of the first touch of each kind.
#include "game/guns/GunElementBase.h"

#include <string>

#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "game/framework/AudioManager.h"
#include "game/guns/GunBase.h"
#include "game/services/AnalyticsManager.h"

namespace {

// The tutorial steps during which working a part by touch counts as a checkpoint.
constexpr int kFirstTrackedStep = 5;
constexpr int kLastTrackedStep = 8;

}  // namespace

void GunElementBase::OnPress() {
    GunBase* gun = gunController.Get();
    AudioManager* audio = AudioManager::Instance();
    if (gun != nullptr && audio != nullptr) {
        audio->PlaySound(gun->gunData.gunSound.switchClip);
    }
}

void GunElementBase::OnDrag(engine::Vector2 dragDif) { (void)dragDif; }

void GunElementBase::OnInit(GunBase* gunBase) { gunController = gunBase; }

void GunElementBase::OnTrackingPullMagazine() { TrackOnce(kFlagMagazine, "step5_ac_pull_magazine"); }

void GunElementBase::OnTrackingPullLock() { TrackOnce(kFlagLock, "step6_ac_pull_lock"); }

void GunElementBase::OnTrackingReloadPart() { TrackOnce(kFlagReloadPart, "step7_ac_pull_reload_part"); }

void GunElementBase::OnTrackingShoot() { TrackOnce(kFlagShoot, "step8_ac_shoot"); }

void GunElementBase::TrackOnce(std::string_view flagKey, std::string_view eventName) {
    engine::PreferenceStore* prefs = engine::Runtime::Current().prefs();
    if (prefs == nullptr) {
        return;
    }
    const int step = prefs->GetInt(AnalyticsManager::kStepKey, AnalyticsManager::kDefaultStep);
    if (step < kFirstTrackedStep || step > kLastTrackedStep || prefs->GetInt(flagKey, 0) != 0) {
        return;
    }
    // Without the manager (not started yet, or gone) the checkpoint is left for a later touch:
    // the marker only records a report that was made.
    AnalyticsManager* analytics = AnalyticsManager::instance;
    if (analytics == nullptr) {
        return;
    }
    prefs->SetInt(flagKey, 1);
    prefs->Save();
    analytics->LogEventCheckPoint(std::string(eventName), step + 1);
}
