// The service locator: a do-nothing analytics service is always there, and a scoped fake gives
// way to what was installed before when its scope ends.
#include <gtest/gtest.h>

#include "platform/FakeAnalytics.h"
#include "platform/Services.h"

using platform::FakeAnalytics;
using platform::Services;

TEST(ServicesTest, ScopedFakeReceivesEventsAndTheDefaultReturnsAfterIt) {
    FakeAnalytics outer;
    FakeAnalytics inner;
    {
        Services::ScopedAnalytics useOuter(outer);
        {
            Services::ScopedAnalytics useInner(inner);
            Services::Analytics().LogEvent("inner");
        }
        Services::Analytics().LogEvent("outer");
    }
    // The default swallows this quietly: no fake sees it, nothing crashes.
    Services::Analytics().LogEvent("nobody", {{"value", 1.0}});

    EXPECT_EQ(inner.EventNames(), std::vector<std::string>{"inner"});
    EXPECT_EQ(outer.EventNames(), std::vector<std::string>{"outer"});
}
