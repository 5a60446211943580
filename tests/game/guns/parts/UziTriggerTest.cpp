// The trigger under a finger: a press fires once (or clicks), holding eases it to its pull and
// sustains fire only in Auto, letting go returns it in 0.2 s.
#include "game/guns/parts/UziTrigger.h"

#include <gtest/gtest.h>

#include "game/guns/BenchGun.h"
#include "game/guns/controllers/AutomaticController.h"

namespace {

struct UziTriggerTest : ::testing::Test {
    testsupport::SimulatorRig rig;
    testsupport::BenchGun bench{"UziController", "UziLock", 0.1f, 50};
    GunBase& gun = rig.Spawn(bench.data);
    UziTrigger& trigger = *gun.object().GetComponentInChildren<UziTrigger>();

    [[nodiscard]] float Pull() const {
        const float z = trigger.transform().LocalRotation().EulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // Loaded, racked and the selector pressed `presses` times.
    void Ready(int presses) {
        gun.OnReload();
        gun.OnReloadPart();
        rig.Seconds(0.4);
        for (int i = 0; i < presses; ++i) {
            gun.OnLock();
        }
    }
    int HoldTrigger(int frames) {
        const float before = gun.bulletCount;
        rig.Hold(rig.ScreenPointOf(trigger.object()), frames);
        return static_cast<int>(before - gun.bulletCount);
    }
};

TEST_F(UziTriggerTest, HoldingFiresOnceInSingleAndAtTheRateInAuto) {
    Ready(1);
    EXPECT_EQ(HoldTrigger(60), 1);
    gun.OnLock();  // Auto
    EXPECT_EQ(HoldTrigger(60), 10);
}

TEST_F(UziTriggerTest, TheTriggerEasesToItsPullWhileHeldAndReturnsWhenLetGo) {
    const engine::Vector2 at = rig.ScreenPointOf(trigger.object());
    rig.rt.input().QueuePointerDown(at);
    rig.rt.RunFrames(1);
    const float early = Pull();
    rig.rt.RunFrames(30);
    EXPECT_GT(Pull(), early);
    EXPECT_NEAR(Pull(), trigger.rotateAngle, 0.5f);
    EXPECT_EQ(gun.bulletCount, 0) << "an empty gun only clicks";
    rig.rt.input().QueuePointerUp(at);
    rig.rt.RunFrames(1);
    rig.Seconds(0.2);
    EXPECT_NEAR(Pull(), 0.0f, 1e-3f);
}

}  // namespace
