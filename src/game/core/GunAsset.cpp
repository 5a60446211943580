// Lookups in the gun catalogue.
#include "game/core/GunAsset.h"

#include <cstddef>

// Searches the gun list from the front and hands out pointers into it, which resizing the list can
// invalidate. An absent model or an index out of range gives null.
GunData* GunAsset::GetData(GunType gunType) {
    for (GunData& data : dataList) {
        if (data.gunType == gunType) {
            return &data;
        }
    }
    return nullptr;
}

GunData* GunAsset::GetItem(int index) {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return &dataList[static_cast<std::size_t>(index)];
}

std::vector<GunData*> GunAsset::GetListDataLock() {
    std::vector<GunData*> locked;
    for (GunData& data : dataList) {
        if (!data.isUnlocked) {
            locked.push_back(&data);
        }
    }
    return locked;
}
