// The box magazine's slide in and out.
#include "game/guns/parts/BoxMagazine.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/framework/AudioManager.h"
#include "game/guns/GunBase.h"

// Each accepted press moves the magazine to the other of its two markers and tells the gun at
// once, without waiting for the slide. isReloaded is flipped before the gun is told, so it already
// names the new state. isAnim turns away further presses until the slide ends.
void BoxMagazine::OnPress() {
    // Counted here, ahead of the checks, ignored presses are tracked too; the later call counts
    // only those that start a slide.
    if (tracksEveryPress_) {
        OnTrackingPullMagazine();
    }
    if (isAnim) {
        return;
    }
    engine::Transform* magazine = tfMagazine.Get();
    engine::Transform* target = (isReloaded ? tfStartPos : tfEndPos).Get();
    if (magazine == nullptr || target == nullptr) {
        return;
    }
    isAnim = true;
    isReloaded = !isReloaded;
    runtime().tweens().Move(*magazine, target->Position(), reloadSpeed,
                            {.onComplete = [this, magazineRef = tfMagazine, targetRef = engine::Ref(target)] {
                                isAnim = false;
                                if (magazineRef && targetRef) {
                                    // Once parented to the marker, the magazine follows it as the
                                    // gun moves.
                                    magazineRef->SetParent(targetRef.Get(), true);
                                }
                            }});
    if (!tracksEveryPress_) {
        OnTrackingPullMagazine();
    }

    GunBase* gun = gunController.Get();
    if (gun == nullptr) {
        return;
    }
    AudioManager* audio = AudioManager::Instance();
    if (isReloaded) {
        if (tellsIn_) {
            gun->OnMagazineIn();
        }
        gun->UpdateBullet();
        if (audio != nullptr) {
            audio->PlaySound(gun->gunData.gunSound.reloadIn);
        }
    } else {
        gun->OnMagazineOut();
        // Needed for every model, since most ways of forwarding the notice leave the bullet count
        // alone.
        gun->UpdateBullet(0);
        if (audio != nullptr) {
            audio->PlaySound(gun->gunData.gunSound.reloadOut);
        }
    }
}
