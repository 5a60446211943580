// Spawning and showing the handled gun.
#include "game/modes/simulator/SimulatorMode.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/UIManager.h"
#include "game/framework/PoolManager.h"
#include "game/framework/SceneObjectExtension.h"
#include "game/guns/InputManager.h"
#include "game/modes/simulator/ScreenNormalModeSimulator.h"

// Replaces the gun on screen with a fresh one and shows it with input enabled. SpawnGun clears the
// old gun, sets up the new one and calls OnShow, which passes it to the simulator screen; gunBase
// must therefore be set before OnShow.
void SimulatorMode::SpawnGun(const GunData& gunData) {
    // The previous gun is destroyed rather than pooled: a pooled one would come back with its
    // magazine in and a round chambered.
    OnHide();
    PoolManager* pools = PoolManager::Instance();
    engine::Transform* spawned = pools != nullptr ? pools->SpawnObject(gunData.gunPrefab.simulator) : nullptr;
    GunBase* gun = spawned != nullptr ? spawned->object().GetComponent<GunBase>() : nullptr;
    if (gun == nullptr) {
        engine::Log::Error("No gun template for " + std::string(GunTypeName(gunData.gunType)));
        if (spawned != nullptr) {
            // An object without a GunBase is of no use here and would otherwise stay in the scene.
            spawned->object().Destroy();
        }
        return;
    }
    SceneObjectExtension::SetParent(*spawned, &transform());
    gunBase = gun;
    gun->OnInit(gunData);
    OnShow();
}

void SimulatorMode::OnShow() {
    object().SetActive(true);
    // Comes before the screen's OnShow, which turns input off again for the first tutorial; the
    // other way round would cancel that pause.
    if (InputManager* input = InputManager::Instance()) {
        input->SetActive(true);
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (ScreenNormalModeSimulator* screen = ui->GetScreen<ScreenNormalModeSimulator>()) {
            screen->SetGunbase(gunBase.Get()).OnShow();
        }
    }
}

void SimulatorMode::OnHide() {
    if (GunBase* gun = gunBase.Get()) {
        gun->object().Destroy();
    }
    gunBase.Reset();
}
