// Loading and unloading levels.
#include "game/core/LevelController.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/LevelAsset.h"
#include "game/framework/PoolManager.h"

// The old level goes first, whatever follows: if no template, pool manager or spawned object is
// found, the load ends with no current level instead of keeping the previous one.
void LevelController::OnLevelLoad(int levelId) {
    DestroyCurrentLevel();
    const engine::Prefab* chosen = currentMapAsset != nullptr ? currentMapAsset->GetLevel(levelId) : nullptr;
    PoolManager* pools = PoolManager::Instance();
    if (chosen == nullptr || pools == nullptr) {
        return;
    }
    engine::Transform* spawned =
        pools->SpawnObject(chosen, engine::Vector3{0.0f, 0.0f, 0.0f}, engine::Quaternion{}, &transform());
    if (spawned == nullptr) {
        return;
    }
    level = spawned->object().GetComponent<Level>();
    if (Level* made = level.Get()) {
        made->OnInit();
    }
}

void LevelController::DestroyCurrentLevel() {
    if (Level* current = level.Get()) {
        current->Clear();
        current->object().Destroy();
    }
    // Forgetting the level here makes a second call do nothing, so Clear is not run twice on it.
    level.Reset();
}
