// The range shooter: the fire button's Single and Auto gates, the ray through the aim point (the
// board scores it, scenery swallows it, empty space is a miss), the shot that ends the level scored
// first, and the zoom camera of a scoped gun following the aim while an unscoped one leaves it be.
#include "game/modes/range/PlayerShootingRangeController.h"

#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::NormalModeRig;
using testsupport::RangeRig;

struct PlayerShootingRangeControllerTest : ::testing::Test {
    RangeRig r;
    // The fire button pressed for `frames` frames, then let go.
    void HoldFire(int frames) { r.rig().Hold(r.rig().ScreenPointOfWidget(r.Gameplay().btnFire->object()), frames); }
};

TEST_F(PlayerShootingRangeControllerTest, ASingleGunFiresOncePerPressAndOnlyOnceItsRateHasPassed) {
    r.Start(RangeRig::WithLevel(GunType::AWM, 10, 30, 10, 0));
    PlayerShootingRangeController& shooter = r.Player();
    ASSERT_EQ(shooter.fireType, FireType::Single);
    shooter.firerate = 0.5f;
    r.TapFire();
    EXPECT_EQ(shooter.bullet, 9);
    r.rig().Seconds(0.3);
    r.TapFire();
    EXPECT_EQ(shooter.bullet, 9) << "0.3 s after the last shot";
    HoldFire(60);
    EXPECT_EQ(shooter.bullet, 9) << "holding a Single gun fires nothing more";
    r.rig().Seconds(0.5);
    r.TapFire();
    EXPECT_EQ(shooter.bullet, 8);
    shooter.timeShoot = engine::Time().time - 0.5;  // exactly the rate ago
    r.TapFire();
    EXPECT_EQ(shooter.bullet, 7);
}

TEST_F(PlayerShootingRangeControllerTest, AnAutoGunFiresOnlyWhileHeldAtItsRate) {
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 30, 0));
    PlayerShootingRangeController& shooter = r.Player();
    ASSERT_EQ(shooter.fireType, FireType::Auto);
    ASSERT_NEAR(shooter.firerate, 0.1f, 1e-6f);
    // The press itself fires nothing for it; every frame held fires once the rate has passed.
    shooter.OnShot();
    EXPECT_EQ(shooter.bullet, 30);
    HoldFire(60);  // a second held: a shot at once, then one every 0.1 s
    EXPECT_EQ(shooter.bullet, 20);
    EXPECT_EQ(r.Gameplay().tmpBulletCount->text, "20");
}

TEST_F(PlayerShootingRangeControllerTest, TheRayDecidesBetweenABoardHitSceneryAndAMiss) {
    r.Start(RangeRig::WithLevel(GunType::AWM, 10, 30, 10, 0));
    PlayerShootingRangeController& shooter = r.Player();
    ScreenShootingRangeGameplay& screen = r.Gameplay();
    // At rest the aim is on the board's centre.
    shooter.Fire();
    ASSERT_EQ(screen.ListHitPoints.size(), 1u);
    EXPECT_NEAR(screen.ListHitPoints[0].point, 10.0f, 0.02f);

    // A box of scenery in front of the board takes the bullet and records nothing.
    engine::SceneObject& crate = r.rt().scene().CreateObject("crate");
    crate.transform().SetPosition(r.Main().transform().Position() + r.Main().transform().Forward() * 0.7f);
    crate.AddComponent<engine::BoxCollider>(engine::Vector3::Zero(), engine::Vector3{0.2f, 0.2f, 0.05f});
    shooter.timeShoot = -10;
    shooter.Fire();
    EXPECT_EQ(shooter.bullet, 8);
    EXPECT_EQ(screen.ListHitPoints.size(), 1u);
    crate.Destroy();
    r.rt().RunFrames(1);

    // Aimed far off the board, into empty space: a miss.
    shooter.transform().SetLocalPosition(shooter.playerMovement->maxPos);
    shooter.Fire();
    ASSERT_EQ(screen.ListHitPoints.size(), 2u);
    EXPECT_FALSE(screen.ListHitPoints[1].isHit);
    EXPECT_EQ(screen.tmpPointShoot->text, "Miss");
    EXPECT_EQ(r.Holes(), 1);
}

TEST_F(PlayerShootingRangeControllerTest, TheShotThatLeavesNoBulletIsScoredAndThenEndsTheLevel) {
    r.Start(RangeRig::WithLevel(GunType::AWM, 10, 30, 1, 0));
    r.TapFire();
    ASSERT_EQ(r.Gameplay().ListHitPoints.size(), 1u);
    EXPECT_GT(r.Gameplay().ListHitPoints[0].point, 9.9f);
    EXPECT_EQ(r.Gameplay().tmpBulletCount->text, "0");
    EXPECT_FALSE(NormalModeRig::Shown(r.Gameplay()));
    EXPECT_TRUE(r.rig().Logged("Het dan roi"));
}

TEST_F(PlayerShootingRangeControllerTest, AScopedGunsZoomFollowsTheAimAndAnUnscopedOneLeavesItStill) {
    r.Start(RangeRig::WithLevel(GunType::AWM, 100, 30, 10, 0));
    engine::Camera& zoom = r.Zoom();
    EXPECT_TRUE(zoom.object().ActiveSelf()) << "the scope is up";
    const auto looksAtAim = [&] {
        const engine::Vector3 toAim = (r.Player().shootPoint->Position() - zoom.transform().Position()).Normalized();
        return engine::ApproxEqual(zoom.transform().Forward(), toAim, 1e-4f);
    };
    EXPECT_TRUE(looksAtAim()) << "from the start, not the last level's aim";
    r.rig().Seconds(4);  // the sway has moved the aim
    EXPECT_TRUE(looksAtAim());
    r.Player().timeShoot = -10;
    r.Player().Fire();
    r.rig().Seconds(0.2);  // the recoil has settled
    EXPECT_TRUE(looksAtAim());

    r.n.Tap(r.Gameplay().btnMenu);
    r.Start(RangeRig::WithLevel(GunType::AK47, 100, 30, 10, 0));
    EXPECT_FALSE(zoom.object().ActiveSelf()) << "no scope, no zoom view";
    const engine::Quaternion before = zoom.transform().Rotation();
    r.rig().Seconds(4);
    EXPECT_EQ(zoom.transform().Rotation(), before);
}

}  // namespace
