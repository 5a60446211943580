// The rifle and submachine-gun controllers on a bench gun: the readiness vote, bullets and their
// notice, the master-mode unlock, single and automatic fire paced by the fire rate, the recoil,
// the magazine's notices to the handle and the effects that follow the player's settings.
#include "game/guns/controllers/AutomaticController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/guns/BenchGun.h"
#include "game/guns/parts/FireSelector.h"
#include "game/guns/parts/UziMagazine.h"
#include "game/guns/parts/UziReloadPart.h"
#include "game/modes/simulator/ButtonCustom.h"

namespace {

using testsupport::BenchGun;

struct AutomaticControllerTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    std::optional<BenchGun> bench;
    GunBase* gun = nullptr;

    AutomaticController& Spawn(const std::string& controller = "Ak47Controller", float fireRate = 0.1f,
                               int maxBullet = 30) {
        bench.emplace(controller, "UmpLock", fireRate, maxBullet);
        gun = &rig.Spawn(bench->data);
        return dynamic_cast<AutomaticController&>(*gun);
    }

    template <typename T>
    T& Part(const char* name) {
        return *rig.rt.scene().Find(name)->GetComponent<T>();
    }

    // Magazine in, handle racked, the selector pressed `lockPresses` times.
    void Ready(int lockPresses) {
        gun->OnReload();
        rig.Seconds(0.3);
        gun->OnReloadPart();
        rig.Seconds(0.4);
        for (int i = 0; i < lockPresses; ++i) {
            gun->OnLock();
        }
        rig.Seconds(0.3);
    }

    // Holds the fire button for `seconds` and returns the shots it fired.
    int HoldFire(double seconds) {
        const float before = gun->bulletCount;
        rig.Hold(rig.ScreenPointOfWidget(rig.Screen().btnShoot->object()), static_cast<int>(seconds * 60 + 0.5));
        return static_cast<int>(before - gun->bulletCount);
    }
};

TEST_F(AutomaticControllerTest, AFreshGunShowsNothingLeftAndOnlyClicks) {
    Spawn();
    EXPECT_EQ(gun->bulletCount, 0);
    EXPECT_EQ(rig.Screen().tmpBulletCount->text, "0");
    gun->OnShoot();
    rig.Seconds(0.1);
    EXPECT_EQ(gun->bulletCount, 0);
    EXPECT_TRUE(gun->object().ActiveInHierarchy());
    EXPECT_FALSE(rig.store.HasKey(ProgressKeys::kMasterMode)) << "an attempt with no bullets unlocks nothing";
    EXPECT_TRUE(rig.Logged("Onshoot"));
}

TEST_F(AutomaticControllerTest, TheLastBulletHidesTheGunStopsTouchesAndOpensThePopupNeverGoingBelowZero) {
    Spawn();
    gun->UpdateBullet(1);
    EXPECT_EQ(rig.Screen().tmpBulletCount->text, "1");
    gun->RemoveBullet();
    EXPECT_EQ(gun->bulletCount, 0);
    EXPECT_EQ(rig.Screen().tmpBulletCount->text, "0");
    EXPECT_FALSE(gun->object().ActiveInHierarchy());
    EXPECT_FALSE(InputManager::Instance()->object().ActiveSelf());
    EXPECT_TRUE(rig.rt.ui().IsShown(rig.Complete().object()));
    gun->RemoveBullet();
    EXPECT_EQ(gun->bulletCount, 0);

    // OK gives the empty gun back, touchable.
    rig.Complete().btnOk->Click();
    rig.Seconds(0.1);
    EXPECT_FALSE(rig.rt.ui().IsShown(rig.Complete().object()));
    EXPECT_TRUE(gun->object().ActiveInHierarchy());
    EXPECT_TRUE(InputManager::Instance()->object().ActiveSelf());
    EXPECT_EQ(rig.Screen().tmpBulletCount->text, "0");
}

TEST_F(AutomaticControllerTest, FillingAndEmptyingByCountNeverOpensThePopup) {
    Spawn("Ak47Controller", 0.1f, 45);
    gun->UpdateBullet(7);
    gun->UpdateBullet();
    EXPECT_EQ(gun->bulletCount, 45) << "a refill goes to the catalogue's magazine, whatever was left";
    gun->UpdateBullet(0);
    EXPECT_EQ(gun->bulletCount, 0);
    EXPECT_TRUE(gun->object().ActiveInHierarchy());
    EXPECT_FALSE(rig.rt.ui().IsShown(rig.Complete().object()));
}

TEST_F(AutomaticControllerTest, TheFirstLoadedAttemptOpensTheMasterModeOnceEvenWhenAPartRefuses) {
    Spawn();
    DataUser& user = *DataManager::Instance()->GetData<DataUser>();
    ASSERT_FALSE(user.IsUnlockMasterMode());
    gun->OnReload();  // bullets in, but nothing chambered and the selector safe
    rig.Seconds(0.3);
    gun->OnShoot();
    EXPECT_EQ(gun->bulletCount, 30) << "refused by the parts";
    EXPECT_TRUE(rig.store.HasKey(ProgressKeys::kMasterMode));
    EXPECT_TRUE(user.IsUnlockMasterMode());
    EXPECT_TRUE(rig.Logged("Unlock master mode success"));

    // Once attempted, never again: not even after the profile lost the flag.
    user.dataSave.isUnlockMasterMode = false;
    gun->OnShoot();
    EXPECT_FALSE(user.IsUnlockMasterMode());
    EXPECT_EQ(rig.CountLogged("Unlock master mode success"), 1);
}

TEST_F(AutomaticControllerTest, SingleFiresOncePerPressHoweverLongItIsHeld) {
    Spawn();
    Ready(1);
    ASSERT_EQ(dynamic_cast<AutomaticController&>(*gun).fireType, FireType::Single);
    EXPECT_EQ(HoldFire(1.0), 1);
    EXPECT_EQ(HoldFire(0.5), 1);
}

TEST_F(AutomaticControllerTest, AutoFiresAtTheFireRateOnTheSixtyHertzClock) {
    struct Case {
        float fireRate;
        int shotsInASecond;  // the first on the press, then one each time the rate allows
    };
    // 0.1 s is every 6th frame and 0.05 s every 3rd, not a frame late by rounding; 0.075 s falls
    // between frames and waits for the 5th.
    for (const Case c : {Case{0.1f, 10}, Case{0.05f, 20}, Case{0.075f, 12}}) {
        Spawn("Ak47Controller", c.fireRate, 100);
        Ready(2);
        ASSERT_EQ(dynamic_cast<AutomaticController&>(*gun).fireType, FireType::Auto);
        EXPECT_EQ(HoldFire(1.0), c.shotsInASecond) << "fire rate " << c.fireRate;
    }
}

TEST_F(AutomaticControllerTest, ARefusedShotKeepsTheLastShotsTime) {
    AutomaticController& controller = Spawn();
    Ready(2);
    gun->OnShoot();
    const double fired = controller.timeShoot;
    EXPECT_GT(fired, 0.0);
    rig.Seconds(0.05);
    controller.SetFireType(FireType::None);  // the selector refuses
    controller.fireType = FireType::None;
    Part<FireSelector>("lock").fireType = FireType::None;
    gun->OnShoot();
    EXPECT_EQ(controller.timeShoot, fired);
    EXPECT_EQ(gun->bulletCount, 29);
}

TEST_F(AutomaticControllerTest, RecoilNeverPassesThreeDegreesAndTheGunComesBackToRest) {
    AutomaticController& controller = Spawn("Ak47Controller", 0.05f, 100);
    Ready(2);
    engine::Transform& body = *controller.gunBody;
    const engine::Vector3 rest = body.LocalPosition();
    ButtonCustom& fire = *rig.Screen().btnShoot;
    fire.OnPointerDown({});
    float lowest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        rig.rt.RunFrames(1);
        float z = body.LocalRotation().EulerAngles().z;
        z = z > 180.0f ? z - 360.0f : z;
        lowest = std::min(lowest, z);
    }
    fire.OnPointerUp({});
    EXPECT_LT(lowest, -2.0f) << "sustained fire kicks beyond a single kick";
    EXPECT_GE(lowest, -3.001f);
    rig.Seconds(1.0);
    EXPECT_NEAR(body.LocalPosition().x, rest.x, 1e-5f);
    EXPECT_NEAR(body.LocalRotation().EulerAngles().z, 0.0f, 1e-3f);
    EXPECT_FALSE(controller.isHitch);
    EXPECT_EQ(controller.hitchStregth, 0.0f);
}

TEST_F(AutomaticControllerTest, TheLastShotStillCyclesThePartsAndTellsTheScreen) {
    Spawn();
    Ready(1);
    gun->UpdateBullet(1);
    rig.Screen().OnShow();  // a fresh hint countdown, not yet shot
    gun->OnShoot();
    EXPECT_EQ(gun->bulletCount, 0);
    EXPECT_FALSE(gun->object().ActiveSelf());
    EXPECT_TRUE(rig.rt.ui().IsShown(rig.Complete().object()));
    EXPECT_FALSE(Part<UziReloadPart>("reloadPart").isLoadBullet) << "the handle heard the shot and found no bullet";
    rig.Seconds(8);
    EXPECT_FALSE(rig.Screen().tfTutorialLight->object().ActiveSelf()) << "the screen heard of the shot";
}

// Which models' magazine notices reach the charging handle: there, changing the magazine clears
// the chamber and the handle must be pulled again after inserting.
TEST_F(AutomaticControllerTest, MagazineNoticesReachTheHandleOnlyWhereTheModelForwardsThem) {
    struct Case {
        const char* controller;
        bool clearsChamber;
    };
    const Case cases[] = {
        {"Ak47Controller", true},  {"Mp5Controller", true},    {"UmpController", true},
        {"UziController", true},   {"VectorController", true}, {"M4Controller", false},
        {"ScarlController", false}, {"Xm8Controller", false},
    };
    for (const Case& c : cases) {
        Spawn(c.controller);
        gun->OnReloadPart();  // racked before the magazine: chambered with no bullets
        rig.Seconds(0.4);
        gun->OnLock();
        gun->OnReload();
        rig.Seconds(0.3);
        gun->OnShoot();
        EXPECT_EQ(gun->bulletCount, c.clearsChamber ? 30 : 29) << c.controller;
        if (std::string(c.controller) == "Ak47Controller") {
            gun->OnReload();
            rig.Seconds(0.3);
            EXPECT_EQ(gun->bulletCount, 0) << "the rifle's magazine out empties it";
        }
    }
}

TEST_F(AutomaticControllerTest, EffectsFollowTheSettingsAtEachShot) {
    Spawn();
    Ready(1);
    DataUser& user = *DataManager::Instance()->GetData<DataUser>();
    user.SetVibration(true);
    gun->OnShoot();
    rig.Seconds(0.2);
    ASSERT_EQ(rig.vibration.requests.size(), 1u);
    EXPECT_EQ(rig.vibration.requests[0], (platform::FakeVibration::Request{100, -1, false}));
    user.SetVibration(false);
    gun->OnShoot();
    rig.Seconds(0.2);
    EXPECT_EQ(rig.vibration.requests.size(), 1u);
    EXPECT_EQ(gun->bulletCount, 28);
}

TEST_F(AutomaticControllerTest, ButtonsReachOnlyThePartsThatWorkThem) {
    Spawn();
    // The trigger has no magazine, slide or lock operation; the broadcast reaches it harmlessly.
    gun->OnReload();
    gun->OnReloadPart();
    gun->OnLock();
    rig.Seconds(0.5);
    EXPECT_TRUE(Part<UziMagazine>("magazine").isReloaded);
    EXPECT_TRUE(Part<UziReloadPart>("reloadPart").isLoadBullet);
    EXPECT_EQ(Part<FireSelector>("lock").fireType, FireType::Single);
}

}  // namespace
