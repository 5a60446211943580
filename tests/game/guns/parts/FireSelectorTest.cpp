// The sliding and rotating fire selectors: touches on the selector and the lock button step it
// None, Single, Auto, Single, None alike, the controller hears each mode, the selector moves to
// its place for the mode, and only None refuses a shot.
#include "game/guns/parts/FireSelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "game/guns/BenchGun.h"
#include "game/guns/controllers/AutomaticController.h"
#include "game/guns/parts/UmpLock.h"
#include "game/guns/parts/UziLock.h"

namespace {

struct FireSelectorTest : ::testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(FireSelectorTest, StepsSafeSingleAutoAndBackByTouchAndByButtonAlike) {
    const auto& [selectorClass, byTouch] = GetParam();
    testsupport::SimulatorRig rig;
    testsupport::BenchGun bench("M4Controller", selectorClass);
    GunBase& gun = rig.Spawn(bench.data);
    auto& controller = dynamic_cast<AutomaticController&>(gun);
    FireSelector& lock = *gun.object().GetComponentInChildren<FireSelector>();
    engine::Transform& selector = *lock.tfSelector;
    ASSERT_EQ(lock.fireType, FireType::None);
    EXPECT_FALSE(lock.CheckElement());

    // Where the selector stands `steps` from safe: slid toward the muzzle or turned clockwise.
    const auto placeOf = [&](int steps) {
        if (const auto* sliding = dynamic_cast<UziLock*>(&lock)) {
            return sliding->defaultPosX - static_cast<float>(steps) * sliding->offsetX;
        }
        const auto& rotating = dynamic_cast<UmpLock&>(lock);
        return rotating.defaultRotateZ - static_cast<float>(steps) * rotating.offsetZ;
    };
    const auto placeNow = [&] {
        if (dynamic_cast<UziLock*>(&lock) != nullptr) {
            return selector.LocalPosition().x;
        }
        const float z = selector.LocalRotation().EulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };

    struct Step {
        FireType type;
        int steps;
    };
    const Step expected[] = {{FireType::Single, 1}, {FireType::Auto, 2}, {FireType::Single, 1},
                             {FireType::None, 0},   {FireType::Single, 1}};
    for (const Step& step : expected) {
        if (byTouch) {
            rig.Hold(rig.ScreenPointOf(lock.object()), 1);
        } else {
            rig.TapWidget(rig.Screen().btnLock->object());
        }
        rig.Seconds(0.25);
        EXPECT_EQ(lock.fireType, step.type);
        EXPECT_EQ(controller.fireType, step.type);
        EXPECT_EQ(lock.CheckElement(), step.type != FireType::None);
        EXPECT_NEAR(placeNow(), placeOf(step.steps), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, FireSelectorTest,
                         ::testing::Combine(::testing::Values("UziLock", "UmpLock"), ::testing::Bool()));

}  // namespace
