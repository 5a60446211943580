// The aim's movement: a drag moves it at a constant speed in the finger's direction, a still finger
// not at all, a touch that began on a button never; the bounds (the lower corner winning when they
// cross); the sway that starts two seconds in and moves on game time; each shot's recoil.
#include "game/modes/range/PlayerMovement.h"

#include <gtest/gtest.h>

#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::RangeRig;

struct PlayerMovementTest : ::testing::Test {
    RangeRig r;
    void SetUp() override { r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 30, 0)); }
    [[nodiscard]] PlayerMovement& Mover() { return *r.Player().playerMovement; }
    [[nodiscard]] engine::Vector3 Aim() { return r.Player().transform().LocalPosition(); }
    // A finger pressed at `from`, moved `step` pixels a frame for `frames` frames, then lifted.
    void Drag(engine::Vector2 from, engine::Vector2 step, int frames) {
        engine::Input& input = r.rt().input();
        input.QueuePointerDown(from);
        r.rt().RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            input.QueuePointerMove(from + step * static_cast<float>(i));
            r.rt().RunFrames(1);
        }
        input.QueuePointerUp(from + step * static_cast<float>(frames));
        r.rt().RunFrames(1);
    }
};

TEST_F(PlayerMovementTest, ADragMovesTheAimAtOneSpeedInItsDirectionAndAStillFingerNot) {
    const float perFrame = Mover().speed / 60.0f;
    for (const float pixels : {1.0f, 40.0f}) {  // a slow finger and a quick one
        const engine::Vector3 before = Aim();
        Drag({400, 600}, {pixels, 0}, 10);
        EXPECT_NEAR(Aim().x - before.x, 10 * perFrame, 1e-4f) << pixels << " px a frame";
        EXPECT_NEAR(Aim().y, before.y, 1e-5f);
    }
    const engine::Vector3 before = Aim();
    Drag({400, 600}, {0, 0}, 20);
    EXPECT_EQ(Aim(), before);
    Drag({400, 600}, {-3, -4}, 5);  // down and left, at the same speed
    EXPECT_NEAR((Aim() - before).Length(), 5 * perFrame, 1e-4f);
    EXPECT_NEAR((Aim() - before).x / (Aim() - before).y, 0.75f, 1e-3f);
}

TEST_F(PlayerMovementTest, ATouchThatStartsOnAButtonNeverAimsEvenWhenItSlidesOff) {
    for (const engine::Button* button : {r.Gameplay().btnSetting.Get(), r.Gameplay().btnBack.Get()}) {
        const engine::Vector3 before = Aim();
        const engine::Vector2 on = r.rig().ScreenPointOfWidget(button->object());
        // Down on the button, then far across the screen: the press leaves it, the aim stays.
        engine::Input& input = r.rt().input();
        input.QueuePointerDown(on);
        r.rt().RunFrames(1);
        EXPECT_TRUE(Mover().isOverUI) << button->object().Name();
        for (int i = 1; i <= 20; ++i) {
            input.QueuePointerMove(on + engine::Vector2{-30.0f * static_cast<float>(i), -20.0f});
            r.rt().RunFrames(1);
        }
        EXPECT_EQ(Aim(), before) << button->object().Name();
        input.QueuePointerUp(on + engine::Vector2{-600, -20});
        r.rt().RunFrames(1);
        EXPECT_FALSE(Mover().isOverUI) << "cleared on release";
    }
    const engine::Vector2 fire = r.rig().ScreenPointOfWidget(r.Gameplay().btnFire->object());
    const engine::Vector3 before = Aim();
    Drag(fire, {-25, 0}, 20);
    // The shots' recoil pushes the aim right; a drag would have taken it 2.5 units left.
    EXPECT_GE(Aim().x, before.x) << "firing while the finger drifts does not aim";
}

// Only the four buttons take touches: the root, the texts, the icon, the flash and the emoji let
// a drag through to the aim.
TEST_F(PlayerMovementTest, OnlyTheGameplayScreensButtonsTakeTouches) {
    ScreenShootingRangeGameplay& screen = r.Gameplay();
    r.Hit(0, 0);  // the flash and the emoji up
    r.rt().RunFrames(12);
    for (const engine::SceneObject* widget :
         {&screen.tmpLevel->object(), &screen.imgGunicon->object(), &screen.tmpTotalPointCount->object(),
          &screen.tmpBulletCount->object(), &screen.popupHit->object(), &screen.imgEmoji->object()}) {
        EXPECT_TRUE(r.rt().ui().HitTest(r.rig().ScreenPointOfWidget(*widget)).empty()) << widget->Name();
    }
    EXPECT_TRUE(r.rt().ui().HitTest({960, 540}).empty());
    for (const engine::SceneObject* button : {&screen.btnBack->object(), &screen.btnMenu->object(),
                                              &screen.btnSetting->object(), &screen.btnFire->object()}) {
        EXPECT_FALSE(r.rt().ui().HitTest(r.rig().ScreenPointOfWidget(*button)).empty()) << button->Name();
    }
}

TEST_F(PlayerMovementTest, TheBoundsHoldEachCoordinateAndTheLowerCornerWinsWhenTheyCross) {
    PlayerMovement& mover = Mover();
    EXPECT_EQ(mover.Clamp({5, 5, 5}), (engine::Vector3{3.16f, -0.73f, 0}));
    EXPECT_EQ(mover.Clamp({-5, -5, -5}), (engine::Vector3{-3.16f, -4, 0}));
    mover.minPos = {1, 0, 0};
    mover.maxPos = {-1, 0, 0};
    EXPECT_EQ(mover.Clamp({0, 0, 0}).x, 1.0f);
    mover.minPos = {-3.16f, -4, 0};
    mover.maxPos = {3.16f, -0.73f, 0};
    Drag({400, 600}, {40, 0}, 120);  // two seconds to the right, well past the bound
    EXPECT_NEAR(Aim().x, 3.16f, 1e-5f);
}

TEST_F(PlayerMovementTest, TheSwayStartsTwoSecondsInAndMovesOnGameTime) {
    const engine::Vector3 rest = Aim();
    r.rig().Seconds(1.9);
    EXPECT_EQ(Aim(), rest);
    r.rig().Seconds(0.3);
    EXPECT_TRUE(Mover().isMovingToTargetPosition);
    EXPECT_GT(Aim().x, rest.x) << "the outward sway goes right";
    // At a time scale of 0 the delays still pass but the aim stands still.
    r.rt().SetTimeScale(0.0f);
    const engine::Vector3 frozen = Aim();
    r.rig().Seconds(1.0);
    EXPECT_EQ(Aim(), frozen);
    r.rt().SetTimeScale(1.0f);
}

TEST_F(PlayerMovementTest, EachShotLeavesTheAimALittleFurtherRightWithASmallJolt) {
    for (int shot = 0; shot < 8; ++shot) {
        const engine::Vector3 before = Aim();
        Mover().OnFire();
        r.rig().Seconds(0.12);
        const engine::Vector3 moved = Aim() - before;
        EXPECT_GE(moved.x, 0.015f - 1e-4f);
        EXPECT_LE(moved.x, 0.04f + 1e-4f);
        EXPECT_LE(std::abs(moved.y), 0.05f + 1e-4f);
    }
}

}  // namespace
