// Spawns the chosen level of the linear level framework and tears the previous one down.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/Level.h"

class LevelAsset;

class LevelController : public engine::Component {
public:
    engine::Ref<Level> level;                     // the spawned level, or none
    const LevelAsset* currentMapAsset = nullptr;  // set in the scene; not owned

    // Replaces the current level with level id levelId, spawned at the origin under this object.
    void OnLevelLoad(int levelId);
    // Clears the current level, destroys its object and forgets it.
    void DestroyCurrentLevel();
    void OnLevelStart() {}
};
