// The charging handle on a bench gun, worked through the touch router and the slide button:
// only a pull down the screen racks it, racking chambers and throws out a chambered round, the
// automatic cycle and its interruption, and the casing's flight back into the pool.
#include "game/guns/parts/UziReloadPart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/ObjectPool.h"
#include "game/framework/PoolManager.h"
#include "game/guns/BenchGun.h"
#include "game/guns/InputManager.h"

namespace {

using engine::Vector2;

// The tests rack the charging handle either with a simulated finger or with the gun's slide
// button, then check the handle's position, the chamber flag, the bullet count and the cartridges
// out of the pool. The constructor already spawns a gun, so a test calls Spawn only to change the
// controller. A magazine normally goes in before racking, because the count decides whether a
// round can be thrown out. Racking, tilting and ejecting are spread over frames, so each check
// depends on the wait before it.
struct UziReloadPartTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    std::optional<testsupport::BenchGun> bench;
    GunBase* gun = nullptr;
    UziReloadPart* part = nullptr;

    UziReloadPartTest() { Spawn("Ak47Controller"); }

    // Refreshes gun and part together, so X, GunTilt and Pull follow the newest gun; pointers
    // taken from an earlier one should not be used after this.
    void Spawn(const std::string& controller) {
        bench.emplace(controller, "UmpLock");
        gun = &rig.Spawn(bench->data);
        part = gun->object().GetComponentInChildren<UziReloadPart>();
    }

    [[nodiscard]] float X() const { return part->transform().LocalPosition().x; }
    [[nodiscard]] float GunTilt() const {
        const float z = gun->gunBody->LocalRotation().EulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // Cartridges out of the pool: shown in a chamber or in flight.
    [[nodiscard]] std::size_t Spawned() { return rig.rt.scene().FindComponents<ItemBullet>().size(); }

    // A finger on the handle, moved by `step` screen pixels a frame for `frames` frames.
    void Pull(Vector2 step, int frames, bool release = true) {
        // The finger starts where the handle is now and then moves on its own, however far the
        // handle follows. With release false it stays down, and the caller must queue the pointer
        // up.
        Vector2 at = rig.ScreenPointOf(part->object());
        rig.rt.input().QueuePointerDown(at);
        rig.rt.RunFrames(1);
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            rig.rt.input().QueuePointerMove(at);
            rig.rt.RunFrames(1);
        }
        if (release) {
            rig.rt.input().QueuePointerUp(at);
            rig.rt.RunFrames(1);
        }
    }

    // The wait lets the magazine finish its slide before the next step.
    void InsertMagazine() {
        gun->OnReload();
        rig.Seconds(0.3);
    }
};

TEST_F(UziReloadPartTest, OnlyAPullDownTheScreenMovesTheHandle) {
    InsertMagazine();
    const float rest = X();
    // Up, right, left and a still finger, in that order; the first covers 800 pixels, so a short
    // pull is not why the handle stays.
    for (const Vector2 step : {Vector2{0, 40}, Vector2{40, 0}, Vector2{-40, 0}, Vector2{0, 0}}) {
        Pull(step, 20, false);
        EXPECT_FLOAT_EQ(X(), rest) << "step " << step.x << ", " << step.y;
        EXPECT_FALSE(part->isLoadBullet);
        // Pull left the finger down, so it is lifted here before the next direction presses again.
        rig.rt.input().QueuePointerUp(rig.ScreenPointOf(part->object()));
        rig.rt.RunFrames(1);
    }
}

TEST_F(UziReloadPartTest, PullingPastTheBackStopsThereChambersAndTiltsTheGunUntilLetGo) {
    InsertMagazine();
    const float rest = X();
    // Thirty moves of 60 pixels make 1800, well past the handle's travel, which is why it can be
    // compared exactly with targetPos.
    Pull({0, -60}, 30, false);
    EXPECT_FLOAT_EQ(X(), part->targetPos);
    EXPECT_TRUE(part->isLoadBullet);
    EXPECT_LT(GunTilt(), -1.0f);
    EXPECT_GE(GunTilt(), -2.001f);
    EXPECT_EQ(gun->bulletCount, 30) << "nothing was chambered before: no round thrown out";

    rig.rt.input().QueuePointerUp(rig.ScreenPointOf(part->object()));
    rig.rt.RunFrames(1);
    // The tilt is level again after 0.2 s, while the handle is given 0.4 s in all to spring home.
    rig.Seconds(0.2);
    EXPECT_NEAR(GunTilt(), 0.0f, 1e-3f);
    rig.Seconds(0.2);
    EXPECT_FLOAT_EQ(X(), rest) << "sprung home";
    EXPECT_TRUE(part->isLoadBullet);
}

TEST_F(UziReloadPartTest, RackingAChamberedGunWithOneBulletLeftEmptiesItWithoutThrowingTheRound) {
    InsertMagazine();
    gun->OnReloadPart();
    rig.Seconds(0.4);
    ASSERT_TRUE(part->isLoadBullet);
    // With one bullet counted and a round chambered, the next rack takes the count from 1 to 0,
    // which hides the gun and brings up the completion screen.
    gun->UpdateBullet(1);
    gun->OnReloadPart();
    rig.Seconds(0.4);
    EXPECT_EQ(gun->bulletCount, 0);
    EXPECT_FALSE(gun->object().ActiveSelf());
    EXPECT_TRUE(rig.rt.ui().IsShown(rig.Complete().object()));
    EXPECT_TRUE(rig.Logged("Het dan roi"));
    ASSERT_TRUE(part->currentBullet) << "the round spawned for the chamber stays there";
    EXPECT_EQ(part->currentBullet->transform().Parent(), part->tfBulletPos.Get());
    EXPECT_EQ(part->currentBullet->transform().LocalPosition(), engine::Vector3::Zero());
}

TEST_F(UziReloadPartTest, TheSlideButtonChambersEvenAnEmptyGunWhichStillCannotFire) {
    gun->OnReloadPart();
    rig.Seconds(0.4);
    EXPECT_TRUE(part->isLoadBullet);
    EXPECT_FALSE(part->isAnim);
    // Unlocking leaves the lack of bullets as the reason nothing fires, and the count stays at 0
    // instead of going below it.
    gun->OnLock();
    gun->OnShoot();
    EXPECT_EQ(gun->bulletCount, 0);
}

TEST_F(UziReloadPartTest, AnEjectedCasingIsBackInThePoolSixTenthsOfASecondAfterTheShot) {
    InsertMagazine();
    gun->OnReloadPart();
    rig.Seconds(0.4);
    gun->OnLock();
    rig.Seconds(0.3);
    const std::size_t before = Spawned();
    gun->OnShoot();
    EXPECT_EQ(Spawned(), before + 1) << "the chamber's cartridge is thrown out";
    ItemBullet* casing = nullptr;
    for (ItemBullet* item : rig.rt.scene().FindComponents<ItemBullet>()) {
        // Being spawned from poolDestroy tells the flying casing apart from a cartridge sitting in
        // the chamber.
        if (PoolManager::Instance()->poolDestroy->IsSpawned(item->transform())) {
            casing = item;
        }
    }
    ASSERT_NE(casing, nullptr);
    const engine::Vector3 start = casing->transform().Position();
    rig.rt.RunFrames(20);
    EXPECT_GT(std::fabs(casing->transform().Position().x - start.x), 0.3f) << "it flies";
    // Together with the 20 frames above this makes 34, about 0.57 s, and the casing is still out;
    // three more make 37, about 0.62 s, so its return at 0.6 s falls between the two checks.
    rig.rt.RunFrames(14);
    EXPECT_TRUE(PoolManager::Instance()->poolDestroy->IsSpawned(casing->transform()));
    rig.rt.RunFrames(3);
    EXPECT_FALSE(PoolManager::Instance()->poolDestroy->IsSpawned(casing->transform()));
    EXPECT_EQ(Spawned(), before);
}

TEST_F(UziReloadPartTest, EveryEjectionSnapsTheBoltBackAndHome) {
    InsertMagazine();
    gun->OnReloadPart();
    rig.Seconds(0.4);
    gun->OnLock();
    rig.Seconds(0.3);
    engine::Transform& bolt = *part->tfCharging;
    const float home = bolt.LocalPosition().x;
    gun->OnShoot();
    rig.rt.RunFrames(3);  // half the fire rate of 0.1 s
    // The tolerance is wide because the bolt is caught in motion on a whole frame; once home it is
    // compared exactly.
    EXPECT_NEAR(bolt.LocalPosition().x, home + part->offsetChargingX, 0.05f);
    rig.Seconds(0.2);
    EXPECT_FLOAT_EQ(bolt.LocalPosition().x, home);
}

TEST_F(UziReloadPartTest, APressEndsARunningCycleSoTheButtonWorksAgainAndNothingPullsTheHandleLater) {
    InsertMagazine();
    gun->OnReloadPart();
    rig.rt.RunFrames(8);  // at the back, its return not yet begun
    ASSERT_TRUE(part->isAnim);
    const Vector2 at = rig.ScreenPointOf(part->object());
    rig.rt.input().QueuePointerDown(at);
    rig.rt.RunFrames(1);
    EXPECT_FALSE(part->isAnim);
    // Taken after the press has ended the cycle, so any later change would come from a return that
    // was still pending.
    const float held = X();
    rig.Seconds(0.5);  // the cycle's pending return would have run by now
    EXPECT_FLOAT_EQ(X(), held) << "the handle stays under the finger";
    rig.rt.input().QueuePointerUp(at);
    rig.rt.RunFrames(1);
    rig.Seconds(0.4);

    // Sets a known count, so the 29 at the end measures this cycle alone, whatever the interrupted
    // one did.
    gun->UpdateBullet(30);
    gun->OnReloadPart();
    rig.rt.RunFrames(2);
    EXPECT_TRUE(part->isAnim) << "the slide button works again";
    rig.Seconds(0.5);
    EXPECT_FALSE(part->isAnim);
    EXPECT_EQ(gun->bulletCount, 29) << "the chambered round was thrown out";
}

TEST_F(UziReloadPartTest, BulletsArrivingMidPullAreChamberedAndTheOldRoundThrownOut) {
    Spawn("M4Controller");  // its magazine does not clear the chamber
    gun->OnReloadPart();  // chambered with nothing in it
    rig.Seconds(0.4);
    ASSERT_TRUE(part->isLoadBullet);
    // The chamber flag and the cartridge object are separate: racking an empty gun sets the first
    // and leaves the second null.
    ASSERT_FALSE(part->currentBullet);
    const std::size_t before = Spawned();
    Vector2 at = rig.ScreenPointOf(part->object());
    rig.rt.input().QueuePointerDown(at);  // no bullets yet: no round is shown
    rig.rt.RunFrames(1);
    EXPECT_EQ(Spawned(), before);
    gun->OnReload();  // the magazine button while the finger is on the handle
    rig.Seconds(0.3);
    for (int i = 0; i < 20; ++i) {
        at = at + Vector2{0, -60};
        rig.rt.input().QueuePointerMove(at);
        rig.rt.RunFrames(1);
    }
    // One round leaves the full 30. This is checked with the finger still down, so the pull itself
    // did the work and not the release.
    EXPECT_EQ(gun->bulletCount, 29);
    EXPECT_EQ(Spawned(), before + 1) << "a round was spawned to be thrown out";
    EXPECT_FALSE(part->currentBullet);
    rig.rt.input().QueuePointerUp(at);
    rig.rt.RunFrames(1);
}

}  // namespace
