// The M2's belt and feed cover on a bench gun: the belt loads only with the cover open and always
// from its first position, each shot advances it to where that shot's cartridge belongs (also
// when shots come faster than the advance), fired cartridges vanish past the feed, and the
// ripple runs down the belt a cartridge each 0.05 s.
#include "game/guns/parts/M2Magazine.h"

#include <gtest/gtest.h>

#include "app/GunDrill.h"
#include "game/guns/BenchGun.h"
#include "game/guns/controllers/AutomaticController.h"

namespace {

struct M2MagazineTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    testsupport::BenchFamily bench{"M2", 0.1f, 20};
    GunBase& gun = rig.Spawn(bench.data);
    M2Magazine& belt = *gun.object().GetComponentInChildren<M2Magazine>();
    M2ReloadPart& cover = *gun.object().GetComponentInChildren<M2ReloadPart>();

    [[nodiscard]] float BeltY() const { return belt.container->LocalPosition().y; }
    [[nodiscard]] bool Shown(int i) const {
        return belt.listTfBullets[static_cast<std::size_t>(i)]->object().ActiveSelf();
    }
};

TEST_F(M2MagazineTest, TheBeltIsMadeOnceAndLoadsOnlyWithTheCoverOpen) {
    ASSERT_EQ(belt.listTfBullets.size(), 20u);
    EXPECT_FLOAT_EQ(belt.listTfBullets[3]->transform().LocalPosition().y, -0.3f);
    EXPECT_FALSE(cover.isLock) << "the cover starts open";

    gun.OnReloadPart();  // closed
    rig.Seconds(0.4);
    gun.OnReload();
    rig.Seconds(1.2);
    EXPECT_TRUE(rig.Logged("reload part locked"));
    EXPECT_EQ(gun.bulletCount, 0);

    gun.OnReloadPart();  // open again
    rig.Seconds(0.4);
    gun.OnReload();
    rig.rt.RunFrames(2);
    gun.OnReload();
    EXPECT_TRUE(rig.Logged("doing animation"));
    rig.Seconds(1.1);
    EXPECT_EQ(gun.bulletCount, 20);
    EXPECT_FLOAT_EQ(BeltY(), belt.targetPosYBulletsContainer);
}

TEST_F(M2MagazineTest, ShotsAdvanceTheBeltToTheirCartridgesAndHideTheFiredOnes) {
    app::GunDrill(gun, rig.rt).Ready();
    // Three shots faster than the belt's advance: it still ends three cartridges on.
    for (int i = 0; i < 3; ++i) {
        gun.OnShoot();
        rig.rt.RunFrames(1);
        dynamic_cast<AutomaticController&>(gun).timeShoot = -1;  // let the next press through at once
    }
    rig.Seconds(0.3);
    EXPECT_NEAR(BeltY(), belt.targetPosYBulletsContainer + 3 * belt.offsetYBullet, 1e-4f);
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(gun.bulletCount, 17);

    // Reloading starts again from the first cartridge, all of them back on the belt.
    gun.OnReloadPart();  // open
    rig.Seconds(0.4);
    gun.OnReload();
    rig.Seconds(1.2);
    EXPECT_EQ(belt.index, 0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FLOAT_EQ(BeltY(), belt.targetPosYBulletsContainer);
    EXPECT_EQ(gun.bulletCount, 20);
}

TEST_F(M2MagazineTest, TheRippleRunsDownTheBeltAndANewOneWaitsForItsEnd) {
    app::GunDrill(gun, rig.rt).Ready();
    gun.OnShoot();
    const auto offset = [&](int i) { return belt.listTfBullets[static_cast<std::size_t>(i)]->transform().LocalPosition().x; };
    rig.rt.RunFrames(4);  // 0.067 s: the first two cartridges moving, the fourth not yet
    EXPECT_LT(offset(0), 0.0f);
    EXPECT_LT(offset(1), 0.0f);
    EXPECT_FLOAT_EQ(offset(4), 0.0f);
    EXPECT_FALSE(belt.IsAnimationDone());
    // The whole ripple of 20 cartridges lasts 0.05 x 19 + 0.5 = 1.45 s.
    rig.Seconds(1.3);
    EXPECT_FALSE(belt.IsAnimationDone());
    rig.Seconds(0.2);
    EXPECT_TRUE(belt.IsAnimationDone());
}

TEST_F(M2MagazineTest, AtSingleAHeldButtonFiresOncePerPress) {
    app::GunDrill(gun, rig.rt).Ready();
    dynamic_cast<AutomaticController&>(gun).SetFireType(FireType::Single);
    rig.Hold(rig.ScreenPointOfWidget(rig.Screen().btnShoot->object()), 60);
    EXPECT_EQ(gun.bulletCount, 19);
    dynamic_cast<AutomaticController&>(gun).SetFireType(FireType::Auto);
    rig.Hold(rig.ScreenPointOfWidget(rig.Screen().btnShoot->object()), 60);
    EXPECT_EQ(gun.bulletCount, 9);
}

}  // namespace
