// Lookups in the gun catalogue: out-of-range items give none, and the locked list is the
// caller's own.
#include "game/core/GunAsset.h"

#include <gtest/gtest.h>

namespace {

// The lookups run against a catalogue of three guns, the first unlocked and the other two locked.
// Each test gets its own asset by value, so flags changed in one do not reach the other.
GunAsset MakeCatalogue() {
    GunAsset asset;
    for (const auto& [type, isUnlocked] :
         {std::pair{GunType::M9, true}, std::pair{GunType::DEABSTRACT, false}, std::pair{GunType::AK47LAVA, false}}) {
        GunData data;
        data.gunType = type;
        data.isUnlocked = isUnlocked;
        asset.dataList.push_back(data);
    }
    return asset;
}

TEST(GunAssetTest, ItemsOutsideTheListGiveNone) {
    GunAsset asset = MakeCatalogue();
    // With three guns this tries -1, 3 and 8; 3 is the first index past the end.
    for (const int index : {-1, asset.GetCount(), asset.GetCount() + 5}) {
        EXPECT_EQ(asset.GetItem(index), nullptr) << index;
    }
    // Addresses are compared, so the lookups must return the catalogue's own entries and not
    // copies.
    EXPECT_EQ(asset.GetItem(0), &asset.dataList[0]);
    EXPECT_EQ(asset.GetItem(asset.GetCount() - 1), &asset.dataList.back());
    EXPECT_EQ(asset.GetData(GunType::AK47LAVA), &asset.dataList[2]);
    EXPECT_EQ(asset.GetData(GunType::AWM), nullptr);
    EXPECT_EQ(GunAsset().GetItem(0), nullptr);
}

TEST(GunAssetTest, TheLockedListIsFreshEachCall) {
    GunAsset asset = MakeCatalogue();
    std::vector<GunData*> locked = asset.GetListDataLock();
    ASSERT_EQ(locked.size(), 2U);
    EXPECT_EQ(locked[0]->gunType, GunType::DEABSTRACT);
    EXPECT_EQ(locked[1]->gunType, GunType::AK47LAVA);
    locked.clear();
    EXPECT_EQ(asset.GetListDataLock().size(), 2U);
    EXPECT_EQ(asset.GetCount(), 3);

    // The flags are read at each call, so a change shows in the next list.
    asset.dataList[1].isUnlocked = true;
    asset.dataList[2].isUnlocked = true;
    EXPECT_TRUE(asset.GetListDataLock().empty()) << "every gun flagged unlocked: nothing to offer";
}

}  // namespace
