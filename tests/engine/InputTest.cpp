// Per-frame pointer and key state from queued device events.
#include <gtest/gtest.h>

#include "engine/Input.h"

using engine::Input;
using engine::Vector2;

// Both events are already queued at the first BeginFrame, yet the release is held back for the
// second one. If a frame took both, code polling once per frame would see down and up together, or
// miss the hold altogether.
TEST(InputTest, AClickShorterThanAFrameShowsDownThenUp) {
    Input input;
    input.QueuePointerDown({10, 20});
    input.QueuePointerUp({10, 20});
    input.BeginFrame();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerUp());
    input.BeginFrame();
    EXPECT_FALSE(input.PointerDown());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.PointerUp());
    input.BeginFrame();
    EXPECT_FALSE(input.PointerUp());
}

TEST(InputTest, MovesFoldIntoTheFrameAndHoldPersists) {
    Input input;
    input.QueuePointerDown({0, 0});
    input.BeginFrame();
    input.QueuePointerMove({5, 5});
    input.QueuePointerMove({7, 9});
    input.BeginFrame();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerDown());
    // Two moves queued between frames collapse into the later one, so {5, 5} is never seen as a
    // position at a frame.
    EXPECT_EQ(input.PointerPosition(), (Vector2{7, 9}));
}

TEST(InputTest, AMoveRightBehindAPressWaitsForTheNextFrame) {
    Input input;
    input.QueuePointerDown({10, 10});
    input.QueuePointerMove({500, 500});
    input.BeginFrame();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vector2{10, 10})) << "the press lands where it was made";
    // Nothing new is queued here: this BeginFrame takes the move left over from the previous one.
    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(), (Vector2{500, 500}));
}

TEST(InputTest, KeysPressOnceAndResetDropsEverything) {
    Input input;
    input.QueueKeyDown("back");
    input.QueueKeyUp("back");
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed());
    EXPECT_FALSE(input.KeyHeld("back"));

    input.QueuePointerDown({1, 1});
    input.BeginFrame();
    // The press has no matching release, so without Reset the hold would carry on into the next
    // frame.
    input.Reset();
    input.BeginFrame();
    EXPECT_FALSE(input.PointerHeld());
}
