// The handguns' shot.
#include "game/guns/controllers/HandgunController.h"

#include <string>

#include "engine/Log.h"
#include "game/framework/AudioManager.h"

// UnlockMasterMode runs before the vote, so a press with rounds left calls it even if a part then
// refuses; a refusal plays the empty click, otherwise Fire does the whole shot.
void HandgunController::OnShoot() {
    if (bulletCount != 0) {
        UnlockMasterMode();
    }
    if (!CheckShoot()) {
        if (!refusalLog_.empty()) {
            engine::Log::Debug(std::string(refusalLog_));
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(gunData.gunSound.empty);
        }
        return;
    }
    Fire();
}
