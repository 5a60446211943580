// The rating popup on the real Home scene with a hand-driven review service: the stars light up
// one by one, the rate button waits for a star, and rating closes the popup on its schedule,
// five stars asking for the review dialog first and only once.
#include "game/services/RateUs.h"

#include <gtest/gtest.h>

#include "game/modes/simulator/NormalModeRig.h"

namespace {

using testsupport::NormalModeRig;

struct RateUsTest : ::testing::Test {
    NormalModeRig n;
    RateUs& popup = n.Rate();

    void SetUp() override {
        popup.OnShow();
        n.rig.rt.RunFrames(1);
    }

    [[nodiscard]] bool Lit(int star) const {
        return popup.imgArray[static_cast<std::size_t>(star)]->sprite == popup.goldStar;
    }
    [[nodiscard]] int LitCount() const {
        int lit = 0;
        for (int i = 0; i < 5; ++i) {
            lit += Lit(i) ? 1 : 0;
        }
        return lit;
    }
    // A star tapped and the stars let finish lighting up.
    void Choose(int star) {
        n.Tap(popup.btnArray[static_cast<std::size_t>(star)]);
        n.rig.Seconds(0.6);
    }
    // Presses rate; then counts game frames until the popup is gone, answering the review
    // request at once (or with `errorCode`).
    int FramesUntilClosed(int errorCode = 0) {
        n.rig.rt.input().QueuePointerDown(n.rig.ScreenPointOfWidget(popup.btnRate->object()));
        n.rig.rt.RunFrames(1);
        n.rig.rt.input().QueuePointerUp(n.rig.ScreenPointOfWidget(popup.btnRate->object()));
        int frames = 0;
        while (n.Shown(popup) && frames < 200) {
            n.rig.rt.RunFrames(1);
            ++frames;
            n.review->AnswerRequests(errorCode);
            n.review->FinishLaunches();
        }
        return frames;
    }
};

TEST_F(RateUsTest, TheThirdStarLightsStarsOneToThreeATenthApartAndEnablesRateAfterHalfASecond) {
    EXPECT_EQ(LitCount(), 0);
    EXPECT_FALSE(popup.btnRate->interactable);
    n.Tap(popup.btnArray[2]);
    EXPECT_EQ(popup.rateCount, 2);
    // Frame by frame from the click: how many stars are lit, and when rate turns on.
    std::vector<int> lit;
    int enabledAt = -1;
    for (int frame = 1; frame <= 36; ++frame) {
        n.rig.rt.RunFrames(1);
        lit.push_back(LitCount());
        if (enabledAt < 0 && popup.btnRate->interactable) {
            enabledAt = frame;
        }
    }
    EXPECT_EQ(lit[3], 1) << "the first star at once";
    EXPECT_EQ(lit[8], 2) << "the second 0.1 s later";
    EXPECT_EQ(lit[14], 3) << "the third 0.2 s later";
    EXPECT_EQ(lit.back(), 3);
    EXPECT_FALSE(Lit(3));
    EXPECT_FALSE(Lit(4));
    EXPECT_NEAR(enabledAt, 29, 1) << "0.5 s after the tap (the click frame counts as 0)";
}

// Also in a showing after one where a star was chosen and the popup closed some other way.
TEST_F(RateUsTest, RateCannotBePressedBeforeAStarIsChosenInThisShowing) {
    for (int showing = 0; showing < 2; ++showing) {
        n.Tap(popup.btnRate);
        n.rig.Seconds(2);
        EXPECT_TRUE(n.Shown(popup));
        EXPECT_EQ(n.review->PendingRequests(), 0);
        EXPECT_FALSE(popup.IsRating());
        EXPECT_EQ(LitCount(), 0);
        Choose(4);
        popup.OnHide();
        popup.OnShow();
    }
}

TEST_F(RateUsTest, FiveStarsAskForTheReviewDialogAndCloseTheMoment105SecondsAfterThePress) {
    Choose(4);
    const int frames = FramesUntilClosed();
    EXPECT_NEAR(frames, 63, 1) << "1.05 s at 60 frames a second";
    EXPECT_EQ(n.review->launched, std::vector<std::uint64_t>{1});
}

TEST_F(RateUsTest, OneStarClosesAfter065SecondsWithoutAReview) {
    Choose(0);
    const int frames = FramesUntilClosed();
    EXPECT_NEAR(frames, 39, 1) << "0.65 s";
    EXPECT_TRUE(n.review->launched.empty());
    EXPECT_EQ(n.review->PendingRequests(), 0);
}

TEST_F(RateUsTest, AFailedReviewRequestClosesThePopupOnItsSchedule) {
    Choose(4);
    EXPECT_NEAR(FramesUntilClosed(1), 63, 1);
    EXPECT_TRUE(n.review->launched.empty());
}

// Rate takes one press: neither a second press nor a star tapped while it closes asks again.
TEST_F(RateUsTest, ASecondPressWhileClosingAsksForNoSecondReview) {
    Choose(4);
    n.Tap(popup.btnRate);
    EXPECT_TRUE(popup.IsRating());
    EXPECT_EQ(n.review->PendingRequests(), 1);
    n.Tap(popup.btnArray[4]);
    n.rig.Seconds(0.3);
    EXPECT_FALSE(popup.btnRate->interactable) << "a star tapped meanwhile does not turn rate on again";
    popup.btnRate->Click();  // even a press that gets through
    n.Tap(popup.btnRate);
    EXPECT_EQ(n.review->PendingRequests(), 1);
    n.rig.Seconds(1);
    EXPECT_FALSE(n.Shown(popup));
    EXPECT_FALSE(popup.IsRating());
}

}  // namespace
