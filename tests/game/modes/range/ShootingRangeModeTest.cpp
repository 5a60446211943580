// A range level's run on the real Home scene: the board's place for its distance, the untimed and
// the timed countdown with its beeps, the end by the last bullet or by the time, the board's slide
// home, confetti for a pass only, the result a second later, replay from scratch, leaving during the
// warning, and the main camera given back to the simulator.
#include "game/modes/range/ShootingRangeMode.h"

#include <gtest/gtest.h>

#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::NormalModeRig;
using testsupport::RangeRig;

struct ShootingRangeModeTest : ::testing::Test {
    RangeRig r;
    // Every shot on the centre of the board, as fast as the gun allows.
    void FireAll() {
        while (r.Range().currentPlayer.Get() != nullptr && r.Player().object().ActiveInHierarchy()) {
            r.Player().timeShoot = -10.0;
            r.Player().Fire();
        }
    }
};

TEST_F(ShootingRangeModeTest, TheBoardStandsAtItsDistanceOnTheLineTheCameraLooksAlong) {
    const struct {
        int metres;
        engine::Vector3 at;
    } cases[] = {{10, {0.01f, 0.0f, 0.5f}}, {100, {0.1f, 0.0f, 5.0f}}, {150, {0.15f, 0.0f, 7.5f}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(engine::ApproxEqual(ShootingRangeMode::BoardPosition(c.metres), c.at)) << c.metres;
        r.Start(RangeRig::WithLevel(GunType::AK47, c.metres, 30, 5, 0));
        EXPECT_TRUE(engine::ApproxEqual(r.Board().transform().LocalPosition(), c.at)) << c.metres;
        // The board's centre keeps one screen point at every distance: the screen's centre.
        const engine::Vector2 seen = r.OnScreen(r.Board().transform().Position());
        EXPECT_NEAR(seen.x, 960.0f, 0.5f);
        EXPECT_NEAR(seen.y, 540.0f, 0.5f);
    }
    // At 10 m the board fills about half the view's height.
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 5, 0));
    const float top = r.OnScreen(r.OnBoard(0, 1.94f)).y;
    const float bottom = r.OnScreen(r.OnBoard(0, -1.94f)).y;
    EXPECT_NEAR((top - bottom) / 1080.0f, 0.5f, 0.03f);
}

TEST_F(ShootingRangeModeTest, AnUntimedLevelShowsNoTimerNeverWarnsAndEndsOnlyByItsBullets) {
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 3, 0));
    ScreenShootingRangeGameplay& screen = r.Gameplay();
    EXPECT_EQ(screen.tmpTimer->text, "");
    EXPECT_FALSE(r.n.Shown(screen.tfTimer->object()));
    r.rig().Seconds(60);
    EXPECT_TRUE(NormalModeRig::Shown(screen)) << "a minute later it still runs";
    EXPECT_EQ(r.Beeps(), 0);
    EXPECT_FALSE(r.rig().Logged("Time has run out!"));
    FireAll();
    EXPECT_FALSE(NormalModeRig::Shown(screen));
    r.ToResult();
    EXPECT_TRUE(r.n.Shown(r.Result()));
}

TEST_F(ShootingRangeModeTest, ATimedLevelWarnsFromFourSecondsBeepsASecondApartAndEndsAtZeroOnce) {
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 5, 5));
    ScreenShootingRangeGameplay& screen = r.Gameplay();
    EXPECT_EQ(screen.tmpTimer->text, "5");
    EXPECT_TRUE(r.n.Shown(screen.tfTimer->object()));
    EXPECT_FALSE(r.Range().isWarning);
    // The warning starts on the first frame at or below 4 s left.
    while (r.Range().timeRemaining > 4.0f) {
        r.rt().RunFrames(1);
    }
    EXPECT_FALSE(r.Range().isWarning);
    r.rt().RunFrames(1);
    EXPECT_TRUE(r.Range().isWarning);
    EXPECT_EQ(r.Beeps(), 0) << "the first beep a second later";
    r.rig().Seconds(1.0);
    EXPECT_EQ(r.Beeps(), 1);
    r.rig().Seconds(2.0);
    EXPECT_EQ(r.Beeps(), 3);
    r.rig().Seconds(1.2);
    EXPECT_FALSE(NormalModeRig::Shown(screen)) << "the time is up with bullets left";
    EXPECT_EQ(screen.tmpBulletCount->text, "5");
    r.rig().Seconds(2.5);
    EXPECT_EQ(r.rig().CountLogged("Time has run out!"), 1);
    EXPECT_LE(r.Beeps(), 4);
    EXPECT_EQ(screen.tmpTimer->text, "0") << "never below zero";
    EXPECT_TRUE(r.n.Shown(r.Result()));
    EXPECT_FALSE(r.Result().isPassedLevel);
}

TEST_F(ShootingRangeModeTest, TheLastBulletDuringTheWarningStopsTheBeepsAndTheNextLevelWarnsAgain) {
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 2, 5));
    r.rig().Seconds(2.6);  // the first beep is out
    ASSERT_EQ(r.Beeps(), 1);
    FireAll();
    r.rig().Seconds(3);
    EXPECT_EQ(r.Beeps(), 1) << "no beep after the level's end";
    EXPECT_FALSE(r.Range().IsWarningRunning());

    r.Result().OnHide();
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 2, 5));
    r.rig().Seconds(2.6);
    EXPECT_EQ(r.Beeps(), 2);
}

// Back and Menu leave the level at once, the warning's remaining beeps still sounding; the next
// level stops them.
TEST_F(ShootingRangeModeTest, LeavingDuringTheWarningLeavesItsBeepsUntilTheNextLevel) {
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 5, 5));
    r.rig().Seconds(2.6);
    ASSERT_EQ(r.Beeps(), 1);
    r.n.Tap(r.Gameplay().btnMenu);
    EXPECT_TRUE(NormalModeRig::Shown(r.Levels()));
    r.rig().Seconds(1.0);
    EXPECT_EQ(r.Beeps(), 2) << "the routine goes on after the level is left";
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 30, 5, 30));
    r.rig().Seconds(3.0);
    EXPECT_EQ(r.Beeps(), 2) << "the new level stopped it";
}

TEST_F(ShootingRangeModeTest, TheBoardSlidesHomeThenConfettiForAPassThenTheResultASecondLater) {
    for (const bool pass : {true, false}) {
        r.Start(RangeRig::WithLevel(GunType::AK47, 100, pass ? 20 : 60, 5, 0));
        ShootingRangeMode& range = r.Range();
        FireAll();
        EXPECT_FALSE(range.tfFppGun->object().ActiveSelf()) << "the gun goes at once";
        r.rig().Seconds(0.5);
        EXPECT_NEAR(r.Board().transform().LocalPosition().z, 2.5f, 0.1f) << "halfway home at a constant speed";
        EXPECT_FALSE(range.fxConfetti->IsPlaying());
        r.rig().Seconds(0.55);
        EXPECT_TRUE(engine::ApproxEqual(r.Board().transform().LocalPosition(), engine::Vector3::Zero()));
        EXPECT_EQ(range.fxConfetti->IsPlaying(), pass);
        EXPECT_FALSE(r.n.Shown(r.Result()));
        r.rig().Seconds(1.05);
        EXPECT_TRUE(r.n.Shown(r.Result()));
        EXPECT_EQ(r.Result().isPassedLevel, pass);
        r.Result().OnHide();
        r.rig().Seconds(3);
    }
}

TEST_F(ShootingRangeModeTest, ReplayRebuildsTheSameLevelFromScratch) {
    r.Start(RangeRig::Content(GunType::AK47), 1);  // 25 m, 35 points, 5 bullets, 30 s
    r.Hit(0.1f, 0.1f);
    r.rig().Seconds(3);
    const MeteBoard* first = &r.Board();
    r.Range().OnDoneLevel();
    r.ToResult();
    r.Result().OnHide();
    r.Range().ReplayLevel();
    r.rt().RunFrames(1);
    EXPECT_NE(&r.Board(), first);
    EXPECT_EQ(r.Holes(), 0);
    EXPECT_EQ(r.Player().bullet, 5);
    EXPECT_NEAR(r.Range().timeRemaining, 30.0f, 0.05f);
    EXPECT_EQ(r.Gameplay().currentPoint, 0.0f);
    EXPECT_TRUE(r.Gameplay().ListHitPoints.empty());
    EXPECT_EQ(r.Gameplay().tmpTotalPointCount->text, "0/35");
    EXPECT_EQ(r.Gameplay().tmpLevel->text, "Level 2");
    EXPECT_TRUE(NormalModeRig::Shown(r.Gameplay()));
}

// The last bullet and the end of the time can meet in one frame: the level ends once, with one
// unlock and one result.
TEST_F(ShootingRangeModeTest, ALevelEndsOnceWhateverEndsIt) {
    r.Start(RangeRig::WithLevel(GunType::AK47, 10, 0, 5, 0));
    r.Range().OnDoneLevel();
    r.Range().OnDoneLevel();
    r.Player().Fire();  // in the frame it ended: the shooter takes no more shots
    EXPECT_EQ(r.Gameplay().ListHitPoints.size(), 0u);
    r.ToResult();
    EXPECT_TRUE(r.n.Shown(r.Result()));
    EXPECT_EQ(r.Result().tfHitPointContainer->ChildCount(), 0);
    EXPECT_EQ(r.rig().CountLogged("Level unlock : 1"), 1);
}

TEST_F(ShootingRangeModeTest, TheMainCameraLooksDownTheRangeOnlyWhileItIsUp) {
    engine::Camera& camera = r.Main();
    const engine::Vector3 flatAt = camera.transform().Position();
    ASSERT_TRUE(camera.IsOrthographic());
    r.Start(RangeRig::Content(GunType::AWM));
    EXPECT_FALSE(camera.IsOrthographic());
    EXPECT_NEAR(camera.FieldOfView(), 60.0f, 1e-4f);
    EXPECT_NEAR(r.Zoom().FieldOfView(), 15.0f, 1e-4f) << "a quarter of the main camera's";
    EXPECT_TRUE(engine::ApproxEqual(r.Zoom().transform().Position(), camera.transform().Position()));
    r.n.Tap(r.Gameplay().btnBack);
    EXPECT_TRUE(camera.IsOrthographic());
    EXPECT_TRUE(engine::ApproxEqual(camera.transform().Position(), flatAt));
    EXPECT_NEAR(camera.OrthographicSize(), 5.4f, 1e-4f);
    r.rig().rt.RunFrames(2);
    EXPECT_FALSE(r.Zoom().object().ActiveSelf()) << "the scope went with its gun";

    // The simulator's gun is seen as before, in the middle of the flat view.
    GunBase& gun = r.rig().Spawn(GunType::AK47);
    r.rig().rt.RunFrames(1);
    const engine::Vector2 at = r.OnScreen(gun.transform().Position());
    EXPECT_NEAR(at.x, 960.0f, 200.0f);
    EXPECT_NEAR(at.y, 540.0f, 200.0f);
}

}  // namespace
