// The ad audit of random play: free when off, one request per continuation handed over when on,
// copies of a continuation counting as the same request.
#include "game/ads/AdAudit.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"

namespace {

int gRuns = 0;
void Continue() { ++gRuns; }

TEST(AdAuditTest, WithoutAnAuditTheContinuationIsHandedBackUntouched) {
    const AdAudit::Action action = AdAudit::Track(AdAudit::Kind::Interstitial, "menu", &Continue);
    ASSERT_NE(action.target<void (*)()>(), nullptr);
    EXPECT_EQ(*action.target<void (*)()>(), &Continue);
}

TEST(AdAuditTest, CountsTheRunsOfEachRequestCopiesIncluded) {
    engine::Runtime rt;
    rt.RunFor(2.0);
    const AdAudit audit;
    gRuns = 0;
    const AdAudit::Action first = AdAudit::Track(AdAudit::Kind::Rewarded, "unlock", &Continue);
    const AdAudit::Action copy = first;  // the manager keeps a copy while the ad is up
    const AdAudit::Action second = AdAudit::Track(AdAudit::Kind::AppOpen, "app-open", &Continue);
    EXPECT_FALSE(AdAudit::Track(AdAudit::Kind::Interstitial, "none", nullptr)) << "no continuation, no request";
    first();
    copy();
    ASSERT_EQ(audit.Requests().size(), 2u);
    EXPECT_EQ(audit.Requests()[0].kind, AdAudit::Kind::Rewarded);
    EXPECT_EQ(audit.Requests()[0].position, "unlock");
    EXPECT_EQ(audit.Requests()[0].runs, 2);
    EXPECT_NEAR(audit.Requests()[0].requestedAt - rt.wallClock().Seconds(), 0.0, 1e-9);
    EXPECT_EQ(audit.Requests()[1].runs, 0);
    EXPECT_EQ(gRuns, 2);
    (void)second;
}

}  // namespace
