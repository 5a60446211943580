// The gun catalogue: every gun model in the order of the gun list on screen.
#pragma once

#include <vector>

#include "game/core/GameAsset.h"
#include "game/core/GunData.h"
#include "game/core/GunType.h"

class GunAsset : public GameAsset {
public:
    std::vector<GunData> dataList;

    // The first entry of that model; none when the catalogue lacks it.
    [[nodiscard]] GunData* GetData(GunType gunType);
    // The catalogue's own list, not a copy.
    [[nodiscard]] std::vector<GunData>& GetListData() { return dataList; }
    [[nodiscard]] int GetCount() const { return static_cast<int>(dataList.size()); }
    // The entry at index; none outside the list.
    [[nodiscard]] GunData* GetItem(int index);
    // A new list of the entries flagged locked in the catalogue, in catalogue order. It speaks of
    // the catalogue, not of the player's profile.
    [[nodiscard]] std::vector<GunData*> GetListDataLock();
};
