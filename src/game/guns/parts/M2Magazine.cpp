// Loading and advancing the belt.
#include "game/guns/parts/M2Magazine.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/framework/AudioManager.h"
#include "game/guns/GunBase.h"

// Builds the cartridges once and afterwards moves their shared container, not the single
// cartridges. A loading press rewinds the container, shows every cartridge and slides it to the
// loaded height; each shot moves it one spacing further. The field index ties the two together: it
// gives the container's target, the first visible cartridge and the start of the ripple.
void M2Magazine::OnInit(GunBase* gunBase) {
    GunElementBase::OnInit(gunBase);
    maxBullet = gunBase != nullptr ? gunBase->gunData.gunConfig.maxBullet : 0;
    engine::Transform* belt = container.Get();
    if (belt == nullptr) {
        return;
    }
    belt->SetLocalPosition({0, 0, 0});
    // A later init rewinds the belt but reuses the cartridges instead of stacking a second set on
    // the first.
    if (!listTfBullets.empty()) {
        engine::Log::Debug("List bullet was created");
        return;
    }
    if (bullet == nullptr) {
        return;
    }
    for (int i = 0; i < maxBullet; ++i) {
        engine::SceneObject& copy = bullet->Instantiate(runtime().scene(), belt);
        // Cartridge 3 sits at -0.3, so a container raised to 1.3 brings it to 1.0, where cartridge
        // 0 sat when loaded.
        copy.transform().SetLocalPosition({0, -offsetYBullet * static_cast<float>(i), 0});
        M2Bullet& cartridge = copy.AddComponent<M2Bullet>();
        cartridge.Init(this);
        listTfBullets.emplace_back(cartridge);
    }
}

void M2Magazine::OnPress() {
    GunElementBase::OnPress();
    // Reported ahead of the checks below, so a refused press still counts.
    OnTrackingPullMagazine();
    if (isAnim) {
        engine::Log::Debug("doing animation");
        return;
    }
    if (const M2ReloadPart* cover = reloadPart.Get(); cover != nullptr && cover->isLock) {
        engine::Log::Debug("reload part locked");
        return;
    }
    engine::Transform* belt = container.Get();
    if (belt == nullptr) {
        return;
    }
    isAnim = true;
    engine::TweenSet& tweens = runtime().tweens();
    tweens.Kill(belt);
    belt->SetLocalPosition({0, 0, 0});
    ShowFrom(0);
    if (GunBase* gun = gunController.Get()) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(gun->gunData.gunSound.reloadIn);
        }
    }
    tweens.MoveLocalY(*belt, targetPosYBulletsContainer, reloadSpeed,
                      {.ease = engine::Ease::Linear, .onComplete = [this] {
                           // The count restarts and the gun is filled when the slide ends, not at
                           // the press.
                           index = 0;
                           isAnim = false;
                           if (GunBase* gun = gunController.Get()) {
                               gun->UpdateBullet(maxBullet);
                           }
                       }});
}

void M2Magazine::OnTrigger() {
    engine::Transform* belt = container.Get();
    GunBase* gun = gunController.Get();
    if (belt == nullptr || gun == nullptr) {
        return;
    }
    // The advance goes to where this shot's cartridge belongs, not on from where the belt is: a
    // shot that stops a running advance must not leave the belt behind for good.
    ShowFrom(index);
    engine::TweenSet& tweens = runtime().tweens();
    // ShowFrom has already hidden the cartridges of earlier shots, so stopping an advance before
    // its completion leaves none of them showing.
    tweens.Kill(belt);
    // With the default spacing, the third shot (index 2) aims for 1.0 + 0.1 * 3 = 1.3.
    const float target = targetPosYBulletsContainer + offsetYBullet * static_cast<float>(index + 1);
    tweens.MoveLocalY(*belt, target, gun->gunData.gunConfig.fireRate,
                      {.onComplete = [this, fired = index + 1] { ShowFrom(fired); }});
    const int count = static_cast<int>(listTfBullets.size());
    // The last cartridge is started last. IsAnimationDone looks at that one, so the whole ripple
    // gets through before the belt reports itself busy.
    for (int k = 0; index + k < count; ++k) {
        if (M2Bullet* cartridge = listTfBullets[static_cast<std::size_t>(index + k)].Get()) {
            cartridge->DoAnimation(k);
        }
    }
    ++index;
}

bool M2Magazine::IsAnimationDone() const {
    if (listTfBullets.empty()) {
        return true;
    }
    // The last cartridge has the longest delay, so its end is the ripple's end.
    const M2Bullet* last = listTfBullets.back().Get();
    return last == nullptr || last->IsDoneAnim();
}

void M2Magazine::ShowFrom(int from) {
    for (std::size_t i = 0; i < listTfBullets.size(); ++i) {
        if (M2Bullet* cartridge = listTfBullets[i].Get()) {
            cartridge->object().SetActive(static_cast<int>(i) >= from);
        }
    }
}
