// The box magazine: the first press inserts it whatever the scene shows, in fills to the
// catalogue's magazine and out empties, presses during the slide are ignored but still heard by
// the tutorial, and the magazine ends under the marker it moved to.
#include "game/guns/parts/UziMagazine.h"

#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "game/guns/BenchGun.h"
#include "game/services/AnalyticsManager.h"

namespace {

struct UziMagazineTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    testsupport::BenchGun bench{"Mp5Controller", "UmpLock", 0.1f, 40};
    GunBase& gun = rig.Spawn(bench.data);
    UziMagazine& magazine = *gun.object().GetComponentInChildren<UziMagazine>();
};

TEST_F(UziMagazineTest, InFillsOutEmptiesAndItSettlesUnderItsMarker) {
    EXPECT_FALSE(magazine.isReloaded);
    EXPECT_FALSE(magazine.CheckElement());
    rig.Hold(rig.ScreenPointOf(magazine.object()), 1);  // a touch on the magazine itself
    EXPECT_TRUE(magazine.isReloaded);
    EXPECT_EQ(gun.bulletCount, 40);
    rig.Seconds(0.25);
    EXPECT_FALSE(magazine.isAnim);
    EXPECT_EQ(magazine.transform().Parent(), magazine.tfEndPos.Get());
    EXPECT_NEAR((magazine.transform().Position() - magazine.tfEndPos->Position()).Length(), 0.0f, 1e-4f);

    gun.RemoveBullet();
    gun.OnReload();
    EXPECT_EQ(gun.bulletCount, 0);
    rig.Seconds(0.25);
    EXPECT_EQ(magazine.transform().Parent(), magazine.tfStartPos.Get());
    gun.OnReload();
    EXPECT_EQ(gun.bulletCount, 40) << "back in, full whatever was left";
}

TEST_F(UziMagazineTest, APressDuringTheSlideIsIgnoredYetReachesTheTutorial) {
    rig.store.SetInt(AnalyticsManager::kStepKey, 5);
    gun.OnReload();
    rig.rt.RunFrames(3);
    ASSERT_TRUE(magazine.isAnim);
    rig.store.DeleteKey(GunElementBase::kFlagMagazine);  // so the second press can report again
    gun.OnReload();
    EXPECT_TRUE(magazine.isReloaded) << "the second press changed nothing";
    EXPECT_EQ(gun.bulletCount, 40);
    EXPECT_EQ(rig.store.GetInt(GunElementBase::kFlagMagazine, 0), 1) << "but the tutorial heard it";
}

}  // namespace
