// One gun model of the catalogue: texts, pictures, numbers, sounds and the template that is
// spawned to handle it. Pictures and templates arrive with the gun models; until then they are
// empty and nothing draws or spawns them.
#pragma once

#include <string>

#include "engine/AudioClip.h"
#include "game/core/GunType.h"

namespace engine {
class VectorSprite;
class Prefab;
}  // namespace engine

struct GunInfo {
    std::string gunName;     // the title shown in the simulator, the gun list and the unlock popup
    std::string gunContent;  // the description shown in the gun list
};

struct GunConfig {
    int maxBullet = 30;     // magazine capacity; a reload refills the gun to it
    float fireRate = 0.2f;  // seconds: the least time between two automatic shots
};

struct GunSound {
    engine::AudioClip shoot;
    engine::AudioClip reloadIn;     // magazine pushed in
    engine::AudioClip reloadOut;    // magazine pulled out
    engine::AudioClip empty;        // trigger pulled with nothing to fire
    engine::AudioClip dragPress;    // slide or bolt grabbed and pulled
    engine::AudioClip dragRelease;  // slide or bolt let go
    engine::AudioClip switchClip;   // lock, fire selector or hammer switched
};

struct GunPrefab {
    const engine::Prefab* simulator = nullptr;  // the model's template; not owned
};

struct GunData {
    GunType gunType = GunType::M9;
    bool isUnlocked = false;  // unlocked in a fresh profile
    const engine::VectorSprite* spriteReview = nullptr;
    const engine::VectorSprite* spriteReviewUnlock = nullptr;
    const engine::VectorSprite* spriteIcon = nullptr;
    const engine::VectorSprite* spriteTutorial = nullptr;
    GunInfo gunInfo;
    GunConfig gunConfig;
    GunSound gunSound;
    GunPrefab gunPrefab;
};
