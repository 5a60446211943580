// The in-app review request: a launch follows only a successful request, and the flow launched
// is the one the request gave.
#include "game/services/ReviewClient.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/FakeReview.h"
#include "platform/Services.h"

namespace {

struct ReviewClientTest : ::testing::Test {
    engine::Runtime rt;
    platform::FakeReview review{rt.dispatcher()};
    platform::Services::Scoped<platform::ReviewService> useReview{review};
    ReviewClient* client = nullptr;

    void SetUp() override {
        const engine::BuildScope build(rt.scene());
        client = &rt.scene().CreateObject("ReviewClient").AddComponent<ReviewClient>();
    }
};

TEST_F(ReviewClientTest, ASuccessfulRequestLaunchesItsFlow) {
    client->StartRequestReview();
    EXPECT_EQ(review.PendingRequests(), 1);
    rt.RunFrames(3);
    EXPECT_EQ(review.PendingLaunches(), 0) << "nothing launches before the request answers";
    review.AnswerRequests(0, 42);
    rt.RunFrames(3);
    EXPECT_EQ(review.launched, std::vector<std::uint64_t>{42});
    review.FinishLaunches();
    rt.RunFrames(3);
    EXPECT_EQ(review.PendingLaunches(), 0);
}

TEST_F(ReviewClientTest, AFailedRequestEndsWithoutALaunch) {
    client->StartRequestReview();
    review.AnswerRequests(3);
    rt.RunFrames(5);
    EXPECT_TRUE(review.launched.empty());
    EXPECT_EQ(review.PendingLaunches(), 0);
}

// The platform may answer after the client is gone: the answer lands nowhere.
TEST_F(ReviewClientTest, AnAnswerAfterTheClientIsGoneIsHarmless) {
    client->StartRequestReview();
    client->object().Destroy();
    rt.RunFrames(2);
    review.AnswerRequests(0);
    rt.RunFrames(3);
    EXPECT_TRUE(review.launched.empty());
}

}  // namespace
