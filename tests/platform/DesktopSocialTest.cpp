// The desktop social SDK: a short start-up whose answer comes through the dispatcher.
#include "platform/DesktopSocial.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"

namespace {

TEST(DesktopSocialTest, StartsAfterATenthOfASecondAndNeverHidesTheGame) {
    engine::Runtime rt;
    platform::DesktopSocial social(rt);
    int initAnswers = 0;
    int hideShows = 0;
    social.Initialize([&] { ++initAnswers; }, [&](bool) { ++hideShows; });
    rt.RunFor(0.08);
    EXPECT_FALSE(social.IsInitialized());
    rt.RunFor(0.05);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(initAnswers, 1);
    rt.RunFor(1.0);
    EXPECT_EQ(initAnswers, 1);
    EXPECT_EQ(hideShows, 0);
}

}  // namespace
