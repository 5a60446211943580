// Lookups in the shooting-range catalogue.
#include "game/core/ShootingRangeAsset.h"

#include <cstddef>

// Finds entries by gun or by position and returns pointers into dataList itself: edits through
// them change the catalogue, and growing the list can invalidate them.
ShootingRangeContent* ShootingRangeAsset::GetData(GunType gunType) {
    for (ShootingRangeContent& content : dataList) {
        if (content.gunType == gunType) {
            return &content;
        }
    }
    return nullptr;
}

ShootingRangeContent* ShootingRangeAsset::GetItem(int index) {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return &dataList[static_cast<std::size_t>(index)];
}
