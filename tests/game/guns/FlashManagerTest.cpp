// The torch: asked for once a run, remembered under "PermissionFlash", app-open ads held off
// while the dialog may be up, blinks of 0.1 s that overlap without cancelling, none before the
// permission of this run arrived, and app-open ads allowed again 5 s after a grant.
#include "game/guns/FlashManager.h"

#include <gtest/gtest.h>

#include "game/ads/AppOpenAdManager.h"
#include "game/modes/simulator/SimulatorRig.h"

namespace {

struct FlashManagerTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    FlashManager& flash = *FlashManager::Instance();
    AppOpenAdManager& appOpen = *AppOpenAdManager::instance;
};

TEST_F(FlashManagerTest, NoBlinkBeforeThisRunsPermissionEvenWithAStoredGrant) {
    rig.store.SetInt(FlashManager::kPermissionKey, 1);
    flash.FlashMode();
    EXPECT_TRUE(rig.camera->torchSwitches.empty());

    flash.InitFlash();
    flash.InitFlash();  // only the first call of a run asks
    EXPECT_EQ(rig.camera->PendingRequests(), 1);
    flash.FlashMode();
    EXPECT_TRUE(rig.camera->torchSwitches.empty()) << "the answer has not come yet";
}

TEST_F(FlashManagerTest, BlinksOverlapWithoutCancellingEachOther) {
    flash.InitFlash();
    rig.camera->Answer(platform::CameraPermission::Authorized);
    rig.rt.RunFrames(1);
    ASSERT_EQ(rig.store.GetInt(FlashManager::kPermissionKey, 0), 1);

    flash.FlashMode();
    rig.rt.RunFrames(3);  // 0.05 s later
    flash.FlashMode();
    EXPECT_TRUE(rig.camera->IsTorchOn());
    rig.rt.RunFrames(3);  // 0.1 s after the first blink
    EXPECT_FALSE(rig.camera->IsTorchOn()) << "off 0.1 s after the first shot, not pushed back by the second";
    rig.rt.RunFrames(3);
    EXPECT_EQ(rig.camera->torchSwitches, (std::vector<bool>{true, true, false, false}));
}

TEST_F(FlashManagerTest, AskingHoldsAppOpenAdsOffUntilFiveSecondsAfterTheGrant) {
    appOpen.UpdateRemoteConfigs(15, 15, 0.5);  // the re-enable wait SetAOA starts: 0.5 s
    appOpen.canShowAOA = true;
    flash.InitFlash();
    EXPECT_FALSE(appOpen.canShowAOA);
    rig.camera->Answer(platform::CameraPermission::Authorized);
    rig.Seconds(4.9);
    EXPECT_FALSE(appOpen.canShowAOA);
    rig.Seconds(0.5);
    EXPECT_FALSE(appOpen.canShowAOA) << "SetAOA ran at 5 s; its own wait is not over";
    rig.Seconds(0.2);
    EXPECT_TRUE(appOpen.canShowAOA);
}

TEST_F(FlashManagerTest, AStoredGrantLeavesAppOpenAdsAlone) {
    rig.store.SetInt(FlashManager::kPermissionKey, 1);
    appOpen.canShowAOA = true;
    flash.InitFlash();
    EXPECT_TRUE(appOpen.canShowAOA);
}

TEST_F(FlashManagerTest, ARefusalIsRememberedAndTheTorchStaysDark) {
    flash.InitFlash();
    rig.camera->Answer(platform::CameraPermission::Denied);
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.store.GetInt(FlashManager::kPermissionKey, -1), 0);
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, "User did not grant camera permissions"));
    flash.FlashMode();
    EXPECT_TRUE(rig.camera->torchSwitches.empty());
}

}  // namespace
