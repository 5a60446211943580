// The recycler under the sound sources: at most one in-use check a frame, idle items first in
// first out, and list nodes reused instead of allocated.
#include "game/framework/PoolPolling.h"

#include <gtest/gtest.h>

#include "engine/Prefab.h"
#include "engine/Runtime.h"

namespace {

struct Busy : engine::Component {
    bool busy = true;
};

class BusyPool : public PoolPolling<Busy> {
public:
    using PoolPolling<Busy>::PoolPolling;
    [[nodiscard]] bool IsActive(const Busy& item) const override {
        ++checks;
        return item.busy;
    }
    mutable int checks = 0;
};

struct PoolPollingTest : ::testing::Test {
    engine::Runtime rt;
    int builds = 0;
    engine::Prefab prefab{"Busy", [this](engine::SceneObject& root) {
                              ++builds;
                              root.AddComponent<Busy>();
                          }};
    BusyPool recycler{prefab};
};

TEST_F(PoolPollingTest, ChecksOnceAFrameAndOnlyWhenAsked) {
    Busy* a = recycler.Get();
    Busy* b = recycler.Get();
    EXPECT_EQ(recycler.checks, 0) << "nothing was in use at the first request";
    a->busy = false;
    b->busy = false;
    recycler.Get();
    EXPECT_EQ(recycler.checks, 0) << "the check of this frame already ran";
    EXPECT_EQ(builds, 3);

    rt.RunFrames(5);
    EXPECT_EQ(recycler.checks, 0);
    Busy* first = recycler.Get();
    EXPECT_EQ(recycler.checks, 3);
    EXPECT_EQ(first, a) << "first idle, first handed out";
    EXPECT_TRUE(first->object().ActiveSelf());
    EXPECT_FALSE(b->object().ActiveSelf()) << "idle items wait inactive";
    EXPECT_EQ(recycler.Get(), b);
    EXPECT_EQ(builds, 3);
}

TEST_F(PoolPollingTest, ListNodesAreReused) {
    Busy* a = recycler.Get();
    Busy* b = recycler.Get();
    a->busy = false;
    b->busy = false;
    rt.RunFrames(1);
    // The idle queue keeps its items in the very nodes they were handed out in, so the two
    // nodes made for the first two items are all the recycler ever needs.
    const auto nodes = [&] { return recycler.InUseCount() + recycler.IdleCount() + recycler.SpareNodeCount(); };
    recycler.Get();
    EXPECT_EQ(recycler.InUseCount(), 1U);
    EXPECT_EQ(recycler.IdleCount(), 1U);
    EXPECT_EQ(nodes(), 2U) << "one node came back from the idle queue";
    recycler.Get();
    EXPECT_EQ(recycler.InUseCount(), 2U);
    EXPECT_EQ(nodes(), 2U);
}

TEST_F(PoolPollingTest, DestroyedItemsAreForgotten) {
    Busy* a = recycler.Get();
    a->object().Destroy();
    rt.RunFrames(1);
    Busy* next = recycler.Get();
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(recycler.InUseCount(), 1U);
    EXPECT_EQ(recycler.IdleCount(), 0U);
    EXPECT_EQ(builds, 2);
}

}  // namespace
