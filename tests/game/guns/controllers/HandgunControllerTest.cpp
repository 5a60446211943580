// The pistols and the revolver on bench guns: one shot a press with no rate limit, held or not;
// the M9's fixed kick against the DE's and the revolver's building one; the slide chambering by
// touch only with bullets there but always by the slide button; the magazine's notice clearing the
// M9's chamber; the revolver refusing while its cylinder is out or moving or its hammer is down.
#include "game/guns/controllers/HandgunController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/GunDrill.h"
#include "game/guns/BenchGun.h"
#include "game/guns/parts/AnacondaBackTrigger.h"
#include "game/guns/parts/AnacondaMagazine.h"
#include "game/guns/parts/DEBackTrigger.h"
#include "game/guns/parts/ReloadPartBase.h"

namespace {

using testsupport::BenchFamily;

// Each test puts one pistol or revolver family on a bench, works it through screen touches or
// direct calls on the gun, runs frames, and reads the outcome from bulletCount, the tilt or the
// state of the parts. Spawn has to come first, since gun is null until then and Tilt and HoldFire
// both go through it. The simulator steps 60 frames a second, so waits are given either as frames
// or as seconds. Those waits matter: magazine, slide, hammer and cylinder moves take time, and
// most steps rely on the previous one having ended.
struct HandgunControllerTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    std::optional<BenchFamily> bench;
    GunBase* gun = nullptr;

    // The bench data is kept in the fixture, not in a local, so it outlives this call. Spawning
    // again replaces both it and gun, which lets one test loop over several families.
    GunBase& Spawn(const std::string& family) {
        bench.emplace(family);
        gun = &rig.Spawn(bench->data);
        return *gun;
    }
    [[nodiscard]] float Tilt() const {
        const float z = gun->gunBody->LocalRotation().EulerAngles().z;
        // Brings a reading above 180 back to a signed angle: 358.5 becomes -1.5, so a lower number
        // means a deeper kick.
        return z > 180.0f ? z - 360.0f : z;
    }
    // Shots are counted as the drop in bulletCount across the hold, so nothing may reload the gun
    // in between.
    int HoldFire(int frames) {
        const float before = gun->bulletCount;
        rig.Hold(rig.ScreenPointOfWidget(rig.Screen().btnShoot->object()), frames);
        return static_cast<int>(before - gun->bulletCount);
    }
};

TEST_F(HandgunControllerTest, OneShotAPressHeldOrNotAndNoRateLimitBetweenPresses) {
    for (const char* family : {"M9", "DE", "ANACONDA"}) {
        Spawn(family);
        app::GunDrill(*gun, rig.rt).Ready();
        // Sixty frames are one second; a gun repeating every 0.1 s would fire about ten times
        // here.
        EXPECT_EQ(HoldFire(60), 1) << family;
        // Presses a frame apart each fire, whatever the catalogue's rate (0.1 s here).
        int fired = 0;
        for (int i = 0; i < 3; ++i) {
            fired += HoldFire(1);
        }
        EXPECT_EQ(fired, 3) << family;
    }
}

TEST_F(HandgunControllerTest, TheM9KicksToOneAngleWhileTheDeAndTheRevolverBuildToThreeDegrees) {
    struct Case {
        const char* family;
        float deepest;
    };
    for (const Case c : {Case{"M9", -1.5f}, Case{"DE", -3.0f}, Case{"ANACONDA", -3.0f}}) {
        Spawn(c.family);
        app::GunDrill(*gun, rig.rt).Ready();
        float lowest = 0.0f;
        // The next shot comes four frames, about 0.067 s, after the last, and the tilt is read on
        // each frame so that the deepest point between shots is caught.
        for (int shot = 0; shot < 5; ++shot) {
            gun->OnShoot();
            for (int frame = 0; frame < 4; ++frame) {
                rig.rt.RunFrames(1);
                lowest = std::min(lowest, Tilt());
            }
        }
        EXPECT_NEAR(lowest, c.deepest, 0.05f) << c.family;
        rig.Seconds(1);
        EXPECT_NEAR(Tilt(), 0.0f, 1e-3f) << c.family;
    }
}

TEST_F(HandgunControllerTest, AnM9WhoseMagazineWentOutAndInRefusesUntilTheSlideIsRacked) {
    Spawn("M9");
    app::GunDrill drill(*gun, rig.rt);
    drill.Ready();
    // Firing first proves the gun was ready and leaves 11 bullets, so the 12 read later can only
    // come from a refill.
    ASSERT_TRUE(drill.Fire());
    gun->OnReload();  // out
    rig.Seconds(0.3);
    gun->OnReload();  // in again: full, but the chamber was cleared
    rig.Seconds(0.3);
    EXPECT_EQ(gun->bulletCount, 12);
    // With 12 bullets in the gun, an empty magazine cannot be the reason for this refusal.
    EXPECT_FALSE(drill.Fire());
    gun->OnReloadPart();
    rig.Seconds(0.5);
    EXPECT_TRUE(drill.Fire());
}

TEST_F(HandgunControllerTest, ASlideRackedByTouchBeforeTheMagazineStaysEmptyButTheSlideButtonChambers) {
    for (const char* family : {"M9", "DE"}) {
        Spawn(family);
        ReloadPartBase& slide = *gun->object().GetComponentInChildren<ReloadPartBase>();
        engine::Vector2 at = rig.ScreenPointOf(slide.object());
        rig.rt.input().QueuePointerDown(at);
        rig.rt.RunFrames(1);
        // Twenty moves of 60 pixels carry the finger 1200 pixels down the screen, one move a
        // frame.
        for (int i = 0; i < 20; ++i) {
            at = at + engine::Vector2{0, -60};
            rig.rt.input().QueuePointerMove(at);
            rig.rt.RunFrames(1);
        }
        rig.rt.input().QueuePointerUp(at);
        rig.rt.RunFrames(1);
        rig.Seconds(0.5);
        EXPECT_FALSE(slide.isLoadBullet) << family << ": the release found no bullets";

        gun->OnReloadPart();
        rig.Seconds(0.5);
        EXPECT_TRUE(slide.isLoadBullet) << family;
        // The magazine going in does not undo the rack, on the M9 either: the shot below takes 12
        // to 11 without touching the slide again.
        gun->OnReload();
        gun->OnLock();
        rig.Seconds(0.3);
        gun->OnShoot();
        EXPECT_EQ(gun->bulletCount, 11) << family << " fires as soon as the magazine is in";
    }
}

TEST_F(HandgunControllerTest, TheDeTriggerPressesItsHammerDownAndLetsItBack) {
    Spawn("DE");
    DEBackTrigger& hammer = *gun->object().GetComponentInChildren<DEBackTrigger>();
    // Read before the touch, as the hammer must come back to this angle. No magazine is in, so the
    // hammer follows the trigger even on an empty gun.
    const float rest = hammer.transform().LocalRotation().EulerAngles().z;
    const engine::Vector2 at = rig.ScreenPointOf(rig.rt.scene().Find("trigger")->GetComponent<engine::BoxCollider>()->object());
    rig.rt.input().QueuePointerDown(at);
    rig.rt.RunFrames(1);
    rig.Seconds(0.15);
    EXPECT_NEAR(hammer.transform().LocalRotation().EulerAngles().z, 0.0f, 1e-2f);
    rig.rt.input().QueuePointerUp(at);
    rig.rt.RunFrames(1);
    rig.Seconds(0.15);
    EXPECT_NEAR(hammer.transform().LocalRotation().EulerAngles().z, rest, 1e-2f);
}

TEST_F(HandgunControllerTest, TheRevolverRefusesWithItsCylinderOutOrMovingOrItsHammerDown) {
    Spawn("ANACONDA");
    AnacondaMagazine& cylinder = *gun->object().GetComponentInChildren<AnacondaMagazine>();
    AnacondaBackTrigger& hammer = *gun->object().GetComponentInChildren<AnacondaBackTrigger>();
    app::GunDrill(*gun, rig.rt).Ready();
    ASSERT_TRUE(hammer.isLock);
    ASSERT_EQ(gun->bulletCount, 12);

    gun->OnShoot();
    EXPECT_EQ(gun->bulletCount, 11);
    rig.Seconds(0.16);
    EXPECT_TRUE(hammer.isLock) << "it falls and re-cocks within its turn";
    EXPECT_NEAR(hammer.transform().LocalRotation().EulerAngles().z, hammer.endRotate.z, 0.5f);

    gun->OnReload();  // open, with bullets left
    EXPECT_EQ(gun->bulletCount, 0) << "opening empties the gun at once";
    EXPECT_FALSE(hammer.isLock);
    gun->OnShoot();
    // The count is already 0 and could not show a refusal, so the log line is what proves it.
    EXPECT_TRUE(rig.Logged("K co dan hoac chua xong"));
    rig.Seconds(1.5);
    ASSERT_EQ(cylinder.anacondaReloadState, AnacondaReloadState::MagReady);
    gun->OnReload();  // closing: still moving, nothing yet
    EXPECT_EQ(cylinder.anacondaReloadState, AnacondaReloadState::MagOut);
    EXPECT_EQ(gun->bulletCount, 0);
    rig.Seconds(0.3);
    EXPECT_EQ(cylinder.anacondaReloadState, AnacondaReloadState::None);
    EXPECT_EQ(gun->bulletCount, 12) << "full once the close completes";
    // The cylinder is closed and full by now, which leaves the lowered hammer as the one thing
    // holding the shot back; OnLock then cocks it.
    gun->OnShoot();
    EXPECT_EQ(gun->bulletCount, 12) << "the hammer is still down";
    gun->OnLock();
    rig.Seconds(0.2);
    gun->OnShoot();
    EXPECT_EQ(gun->bulletCount, 11);
}

}  // namespace
