// The desktop reachability: the machine's interfaces unless an override says otherwise, and
// the interfaces read at most once a wall-clock second.
#include "platform/DesktopReachability.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/Runtime.h"

using platform::DesktopReachability;
using Status = platform::Reachability::Status;

namespace {

// networkUp has three states: no value leaves the answer to the machine, while true and false
// force the network on or off.
struct OverrideCase {
    bool machineUp;
    std::optional<bool> networkUp;
    Status expected;
};

class DesktopReachabilityOverride : public testing::TestWithParam<OverrideCase> {};

TEST_P(DesktopReachabilityOverride, OverrideWinsOverTheMachine) {
    const OverrideCase& c = GetParam();
    engine::Runtime rt;
    DesktopReachability reachability(rt.wallClock(), [&c] { return c.machineUp; });
    reachability.SetOverride(c.networkUp);
    EXPECT_EQ(reachability.Current(), c.expected);
}

// All six pairs of machine state and override. The two where they disagree, {true, false} and
// {false, true}, show that the override wins.
INSTANTIATE_TEST_SUITE_P(Cases, DesktopReachabilityOverride,
                         testing::Values(OverrideCase{true, std::nullopt, Status::LocalAreaNetwork},
                                         OverrideCase{false, std::nullopt, Status::NotReachable},
                                         OverrideCase{true, false, Status::NotReachable},
                                         OverrideCase{false, true, Status::LocalAreaNetwork},
                                         OverrideCase{true, true, Status::LocalAreaNetwork},
                                         OverrideCase{false, false, Status::NotReachable}));

TEST(DesktopReachability, OverrideCanBeLiftedAndTheMachineIsReadAtMostOnceASecond) {
    engine::Runtime rt;
    bool machineUp = true;
    int reads = 0;
    // Stands in for reading the machine's interfaces and counts how often that happens.
    DesktopReachability reachability(rt.wallClock(), [&] {
        ++reads;
        return machineUp;
    });
    reachability.SetOverride(false);  // as --offline starts a run
    EXPECT_EQ(reachability.Current(), Status::NotReachable);
    // With an override set the interfaces are not read at all.
    EXPECT_EQ(reads, 0);
    reachability.SetOverride(std::nullopt);

    EXPECT_EQ(reachability.Current(), Status::LocalAreaNetwork);
    machineUp = false;
    // These 30 frames stay within the second, so the answer read before machineUp changed is still
    // given and reads stays at 1.
    rt.RunFrames(30);
    EXPECT_EQ(reachability.Current(), Status::LocalAreaNetwork) << "read again within the second";
    EXPECT_EQ(reads, 1);
    // A full interval on top of the 30 frames, so the next call must read again and see that the
    // machine is down.
    rt.RunFor(DesktopReachability::kProbeInterval);
    EXPECT_EQ(reachability.Current(), Status::NotReachable);
    EXPECT_EQ(reads, 2);
}

TEST(DesktopReachability, ReadsTheInterfacesOfThisMachineWithoutFailing) {
    engine::Runtime rt;
    // Without a callback the real interfaces are read. The result depends on the machine running
    // the test, so either status is accepted.
    const DesktopReachability reachability(rt.wallClock());
    const Status status = reachability.Current();
    EXPECT_TRUE(status == Status::LocalAreaNetwork || status == Status::NotReachable);
}

}  // namespace
