// Bullet counting, the master-mode unlock, and the shot's side effects shared by every gun.
#include "game/guns/GunBase.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/ProgressKeys.h"
#include "game/core/UIManager.h"
#include "game/guns/FlashManager.h"
#include "game/guns/InputManager.h"
#include "game/modes/simulator/PopupShootingComplete.h"
#include "platform/Services.h"
#include "platform/Vibration.h"

namespace {

constexpr int kVibrationMilliseconds = 100;
constexpr float kZoomSeconds = 0.5f;

// Null when there is no data manager or no profile; callers then treat every setting as off.
DataUser* Profile() {
    DataManager* data = DataManager::Instance();
    return data != nullptr ? data->GetData<DataUser>() : nullptr;
}

}  // namespace

void GunBase::OnInit(const GunData& data) {
    gunData = data;
    if (engine::Transform* scale = tfScale.Get()) {
        // Kept as the baseline for both zooms, so it must be read before a zoom changes the scale.
        defaultScale = scale->LocalScale().x;
    }
    // Set directly, without NotifyBullet, so the listener hears nothing until the gun is filled.
    bulletCount = 0;
}

void GunBase::OnShoot() {
    // An empty gun unlocks nothing. The count itself is not touched here; RemoveBullet lowers it.
    if (bulletCount != 0) {
        UnlockMasterMode();
    }
}

void GunBase::RemoveBullet() {
    bulletCount -= 1;
    if (bulletCount <= 0) {
        // The clamp comes before NotifyBullet, so a call at 0 goes to -1 and is still reported as
        // 0.
        bulletCount = 0;
        if (InputManager* input = InputManager::Instance()) {
            input->SetActive(false);
        }
        object().SetActive(false);
        if (UIManager* ui = UIManager::Instance()) {
            if (PopupShootingComplete* popup = ui->GetPopup<PopupShootingComplete>()) {
                // The popup gets its gun before it is shown.
                popup->SetGun(this);
                popup->OnShow();
            }
        }
    }
    NotifyBullet();
}

void GunBase::UpdateBullet(int count) {
    bulletCount = static_cast<float>(count);
    NotifyBullet();
}

// Goes through the virtual overload, so a controller that overrides UpdateBullet(int) also governs
// this fill.
void GunBase::UpdateBullet() { UpdateBullet(gunData.gunConfig.maxBullet); }

void GunBase::NotifyBullet() {
    if (actionUpdateBullet) {
        actionUpdateBullet(bulletCount);
    }
}

void GunBase::Flash() {
    const DataUser* user = Profile();
    if (user != nullptr && user->HasFlash()) {
        if (FlashManager* flash = FlashManager::Instance()) {
            flash->FlashMode();
        }
    }
}

void GunBase::Vibrate() {
    const DataUser* user = Profile();
    if (user != nullptr && user->HasVibration()) {
        platform::Services::Vibrator().Vibrate(kVibrationMilliseconds, platform::Vibration::kDefaultAmplitude, false);
    }
}

void GunBase::ZoomIn() {
    if (engine::Transform* scale = tfScale.Get()) {
        // The target is built from defaultScale, not the current scale, so repeated calls don't
        // add up: 1.0 + 0.2 gives 1.2 each time.
        runtime().tweens().ScaleLocal(*scale, defaultScale + offsetScale, kZoomSeconds);
    }
}

void GunBase::ZoomOut() {
    if (engine::Transform* scale = tfScale.Get()) {
        runtime().tweens().ScaleLocal(*scale, defaultScale, kZoomSeconds);
    }
}

void GunBase::UnlockMasterMode() {
    engine::PreferenceStore* prefs = runtime().prefs();
    if (prefs == nullptr || prefs->HasKey(ProgressKeys::kMasterMode)) {
        return;
    }
    // Written before the profile is asked, so later shots return at the key test above while the
    // answer is pending.
    prefs->SetInt(ProgressKeys::kMasterMode, 1);
    if (DataUser* user = Profile()) {
        // The callback is static and holds no gun, so it can still be called after this one is
        // destroyed.
        user->UnlockMasterMode(&GunBase::UnlockCallback);
    }
}

void GunBase::UnlockCallback(bool isSuccess) {
    if (isSuccess) {
        engine::Log::Debug("Unlock master mode success");
    }
}
