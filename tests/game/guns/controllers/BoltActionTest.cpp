// The sniper rifles on bench guns: one shot a press whatever the fire mode; the bolt before every
// shot, a second press without it only clicking and saying so; working the bolt on a chambered
// rifle throwing out the unfired round.
#include "game/guns/controllers/AWMController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/GunDrill.h"
#include "game/guns/BenchGun.h"
#include "game/guns/parts/AWMReloadPart.h"

namespace {

struct BoltActionTest : ::testing::TestWithParam<std::string> {
    testsupport::SimulatorRig rig;
    testsupport::BenchFamily bench{GetParam(), 0.1f, 5};
    GunBase& gun = rig.Spawn(bench.data);
    AWMReloadPart& bolt = *gun.object().GetComponentInChildren<AWMReloadPart>();
};

TEST_P(BoltActionTest, EveryShotNeedsTheBoltAndAHeldButtonAddsNothing) {
    app::GunDrill(gun, rig.rt).Ready();
    dynamic_cast<AutomaticController&>(gun).SetFireType(FireType::Auto);
    rig.Hold(rig.ScreenPointOfWidget(rig.Screen().btnShoot->object()), 60);
    EXPECT_EQ(gun.bulletCount, 4) << "one shot for a held second, even in Auto";
    EXPECT_FALSE(bolt.isLoadBullet);

    gun.OnShoot();
    EXPECT_EQ(gun.bulletCount, 4);
    EXPECT_TRUE(rig.Logged("K co dan hoac khum be oi"));

    gun.OnReloadPart();  // the bolt on an empty chamber costs nothing
    rig.Seconds(0.5);
    EXPECT_EQ(gun.bulletCount, 4);
    EXPECT_TRUE(bolt.isLoadBullet);
    gun.OnReloadPart();  // and on a chambered one throws the round out
    rig.Seconds(0.5);
    EXPECT_EQ(gun.bulletCount, 3);
    gun.OnShoot();
    EXPECT_EQ(gun.bulletCount, 2);
}

INSTANTIATE_TEST_SUITE_P(BothRifles, BoltActionTest, ::testing::Values("AWM", "BarrettM99"));

}  // namespace
