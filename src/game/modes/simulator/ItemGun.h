// One row of the normal mode's gun list: the gun's icon and name, a select button while the
// profile has the gun unlocked, a lock button (which offers the unlock) while it does not, and
// the selection frame.
#pragma once

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/core/GunData.h"
#include "game/framework/PoolElement.h"

class ScreenNormalModeSelectGun;

class ItemGun : public PoolElement {
public:
    static constexpr const char* kNamePrefix = "ItemGun_";  // rows are named "ItemGun_AK47"

    GunData gunData;
    bool isUnlocked = false;                     // the profile's unlock state when last read
    engine::Ref<engine::Button> btnSelect;       // shown while unlocked
    engine::Ref<engine::Button> btnLock;         // shown while locked
    engine::Ref<engine::Image> imgGun;           // the gun's icon
    engine::Ref<engine::Text> tmpGunName;        // the gun's name beside its icon
    engine::Ref<engine::Text> tmpGunNameWide;    // the name across the row, for a gun without an icon yet
    engine::Ref<engine::Transform> tfHighlight;  // the selection frame
    engine::Ref<ScreenNormalModeSelectGun> screenNormal;

    void Init(const GunData& data, ScreenNormalModeSelectGun* screen);
    // Reads the unlock state again and shows the matching button.
    void Refesh();
    void SelectGun();
    void DeselectGun();
    [[nodiscard]] bool IsUnlocked() const { return isUnlocked; }
    [[nodiscard]] const GunData& GetGunData() const { return gunData; }

private:
    void OnSelectGunClicked();
    void OnLockClicked();

    bool subscribed_ = false;
};
