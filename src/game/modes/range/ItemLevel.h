// One level of a range gun's level list: its number, distance and points needed, and either the
// level button (while the profile has it unlocked) or a lock that does nothing.
#pragma once

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/core/ShootingRangeAsset.h"
#include "game/framework/PoolElement.h"

class ItemLevel : public PoolElement {
public:
    static constexpr const char* kNamePrefix = "ItemLevel_";  // "ItemLevel_3" is the third level

    int indexChallenge = 0;
    ShootingRangeContent content;
    engine::Ref<engine::Button> btnLock;   // shown while locked
    engine::Ref<engine::Button> btnLevel;  // shown while playable
    engine::Ref<engine::Text> tmpLevel;
    engine::Ref<engine::Text> tmpDistance;
    engine::Ref<engine::Text> tmpPoint;
    engine::Ref<engine::Text> tmpRules;      // the bullets and the time the level gives
    engine::Ref<engine::Transform> tfFocus;  // the keyboard's selection frame

    void Init(const ShootingRangeContent& gun, int index);
    // Reads the lock state again.
    void OnRefesh();
    [[nodiscard]] bool IsPlayable() const;
    void SetFocus(bool focused);

private:
    void OnLevelClicked();
    bool subscribed_ = false;
};
