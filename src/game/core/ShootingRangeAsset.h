// The shooting-range catalogue: which guns take part, in carousel order, and the levels
// (challenges) of each. A level's index in its gun's list is its identity in the profile.
#pragma once

#include <vector>

#include "engine/AudioClip.h"
#include "game/core/GameAsset.h"
#include "game/core/GunData.h"
#include "game/core/GunType.h"

namespace engine {
class VectorSprite;
}

struct ChallengeContent {
    bool isUnlocked = false;  // playable in a fresh profile
    int distance = 0;         // metres to the target board
    int point = 0;            // points needed to pass
    int maxBullet = 0;        // bullets given
    int maxTime = 0;          // seconds of the countdown; 0 means none
};

struct GunChallenge {
    std::vector<ChallengeContent> listChanllenges;
};

struct ShootingRangeContent {
    GunType gunType = GunType::M9;
    // The large picture of the range gun selection ("template" is a C++ keyword).
    const engine::VectorSprite* template_ = nullptr;
    const engine::VectorSprite* spriteIcon = nullptr;
    GunPrefab gunPrefab;
    GunChallenge gunChallenge;
    engine::AudioClip clipGunShoot;  // the shot sound in the range
};

class ShootingRangeAsset : public GameAsset {
public:
    std::vector<ShootingRangeContent> dataList;

    // The first entry for that gun; none when it does not take part.
    [[nodiscard]] ShootingRangeContent* GetData(GunType gunType);
    [[nodiscard]] std::vector<ShootingRangeContent>& GetListData() { return dataList; }
    [[nodiscard]] int GetCount() const { return static_cast<int>(dataList.size()); }
    // The entry at index; none outside the list, although callers keep the index in range.
    [[nodiscard]] ShootingRangeContent* GetItem(int index);
};
