// The range's gameplay screen: the points against the points needed, each shot's flash, the pass
// rule with equality, the emoji that does not restart, the unlock of the next level, Back through an
// ad request that leaves at once and Menu without one, and settings that take the scope and the
// touches away until they close, even after the level's gun is gone.
#include "game/modes/range/ScreenShootingRangeGameplay.h"

#include <gtest/gtest.h>

#include "game/core/PopupSetting.h"
#include "game/modes/range/RangeRig.h"

namespace {

using platform::AdFormat;
using testsupport::NormalModeRig;
using testsupport::RangeRig;

// Scores shots on the gameplay screen mostly by calling UpdatePoint directly, without a ray or a
// board, and reads back the texts, the shot list and the pass rule. The emoji test strikes the
// real board instead, and the ad and settings tests press the screen's own buttons. Timing matters
// throughout: flashes, animation and ads are checked at chosen moments after the call that began
// them. The screen outlives the levels, so each test begins with a Start that resets it.
struct ScreenShootingRangeGameplayTest : ::testing::Test {
    RangeRig r;
    ScreenShootingRangeGameplay& screen = r.Gameplay();
};

TEST_F(ScreenShootingRangeGameplayTest, PointsAddUpAndEachShotFlashesItsScoreForASecond) {
    r.Start(RangeRig::Content(GunType::M9));
    // The opening text has no decimals; they appear once a shot has been scored.
    EXPECT_EQ(screen.tmpTotalPointCount->text, "0/30");
    EXPECT_EQ(screen.tmpLevel->text, "Level 1");
    EXPECT_EQ(screen.tmpBulletCount->text, "5");
    EXPECT_EQ(screen.imgGunicon->sprite, RangeRig::Content(GunType::M9).spriteIcon);
    // The arguments are the points, the hole's local position and its two fractions. With the next
    // shot the total is 9.87 + 7.48 = 17.35.
    screen.UpdatePoint(9.87f, {0.1f, 0.0f, 0.0f}, 0.05f, 0.0f);
    r.rig().Seconds(0.5);
    screen.UpdatePoint(7.48f, {0.2f, 0.3f, 0.0f}, 0.11f, 0.17f);
    EXPECT_EQ(screen.tmpTotalPointCount->text, "17.35/30");
    EXPECT_EQ(screen.tmpPointShoot->text, "Hit 7.48");
    EXPECT_TRUE(r.n.Shown(screen.popupHit->object()));
    // The first shot's call hides the flash a second after it, the second shot's notwithstanding.
    r.rig().Seconds(0.55);
    // Now 1.05 s after the first shot but only 0.55 s after the second. A timer restarted by the
    // second shot would still be showing the flash.
    EXPECT_FALSE(screen.popupHit->object().ActiveSelf());
    // Zero points count as a miss, yet the shot is still recorded, so the list grows to three.
    screen.UpdatePoint(0.0f, {}, 0.0f, 0.0f);
    EXPECT_EQ(screen.tmpPointShoot->text, "Miss");
    ASSERT_EQ(screen.ListHitPoints.size(), 3u);
    EXPECT_TRUE(screen.ListHitPoints[1].isHit);
    EXPECT_FALSE(screen.ListHitPoints[2].isHit);
    EXPECT_EQ(screen.ListHitPoints[1].localPositionHole, (engine::Vector3{0.2f, 0.3f, 0.0f}));
}

TEST_F(ScreenShootingRangeGameplayTest, ReachingExactlyThePointsNeededPassesAndUnlocksTheNextLevel) {
    r.Start(RangeRig::Content(GunType::AK47), 2);  // 40 points needed
    // These values are exact in binary and sum to exactly 40, so the equality check does not hang
    // on float rounding.
    for (const float point : {10.0f, 9.75f, 10.0f, 10.25f}) {
        screen.UpdatePoint(point, {}, 0, 0);
    }
    EXPECT_EQ(screen.tmpTotalPointCount->text, "40.00/40");
    EXPECT_TRUE(screen.IsCompleteChallenge());
    // Looked up before OnDoneLevel as well, so the unlock can only have come from that call.
    // Levels count from 0: finishing index 2 opens index 3.
    EXPECT_FALSE(r.Profile().IsUnlockThisChallenge(GunType::AK47, 3));
    screen.OnDoneLevel(2, GunType::AK47);
    EXPECT_TRUE(r.Profile().IsUnlockThisChallenge(GunType::AK47, 3));
    EXPECT_TRUE(r.n.Shown(r.Result()));

    r.Result().OnHide();
    // Another gun, so the unlock just granted to the AK47 cannot affect the failing case.
    r.Start(RangeRig::Content(GunType::UZI), 0);
    screen.UpdatePoint(29.99f, {}, 0, 0);
    EXPECT_FALSE(screen.IsCompleteChallenge());
    screen.OnDoneLevel(0, GunType::UZI);
    EXPECT_FALSE(r.Profile().IsUnlockThisChallenge(GunType::UZI, 1));
}

TEST_F(ScreenShootingRangeGameplayTest, ASecondNearCentreShotDoesNotRestartTheEmoji) {
    r.Start(RangeRig::Content(GunType::AK47));
    engine::Image& emoji = *screen.imgEmoji;
    // A vertical scale of 0 is the resting state, and the emoji must return to it when the
    // animation ends.
    EXPECT_EQ(emoji.transform().LocalScale().y, 0.0f) << "flat until it pops";
    r.Hit(0, 0);
    ASSERT_TRUE(screen.isAnim);
    r.rig().Seconds(0.5);  // popped and sliding
    const engine::VectorSprite* shown = emoji.sprite;
    const float alpha = emoji.Alpha();
    // The fade must already be under way; at full alpha a restart would look the same as no
    // restart.
    ASSERT_LT(alpha, 1.0f);
    // Close enough to the centre to call for the emoji again while the first one is still running.
    r.Hit(0.01f, 0);
    EXPECT_EQ(emoji.sprite, shown);
    // A restart would have flattened the scale to 0 again.
    EXPECT_EQ(emoji.transform().LocalScale().y, 1.0f);
    r.rt().RunFrames(1);
    EXPECT_LT(emoji.Alpha(), alpha) << "the fade went on";
    // Past the end of the animation. The flag, scale and position must all be back at rest, or the
    // next emoji would be blocked or start from the wrong place.
    r.rig().Seconds(1.0);
    EXPECT_FALSE(screen.isAnim);
    EXPECT_EQ(emoji.transform().LocalScale().y, 0.0f);
    EXPECT_EQ(emoji.object().GetComponent<engine::RectTransform>()->AnchoredPosition(), screen.defaultAnchorPosition);
}

TEST_F(ScreenShootingRangeGameplayTest, TheTimerShowsWholeSecondsLeft) {
    r.Start(RangeRig::Content(GunType::AK47));
    screen.UpdateTimer(7.6f);
    EXPECT_EQ(screen.tmpTimer->text, "8");
    // A last frame can carry the time slightly below zero; the text must read "0", not "-0".
    screen.UpdateTimer(-0.016f);
    EXPECT_EQ(screen.tmpTimer->text, "0");
    // Called without a time, it blanks the text.
    screen.UpdateTimer();
    EXPECT_EQ(screen.tmpTimer->text, "");
}

TEST_F(ScreenShootingRangeGameplayTest, BackAsksForAnAdAndLeavesAtOnceMenuLeavesWithoutOne) {
    r.n.rig.store.SetInt(AdsManager::kDoneAdsKey, 1);
    r.n.LoadAds();
    r.rig().Seconds(26);  // past the pacing interval
    // The fake service has an interstitial ready from here on, so Back's request has something to
    // show.
    r.n.ads->FinishLoad(AdFormat::Interstitial, r.n.Units().interstitialUnitId);
    r.rt().RunFrames(2);
    for (const bool back : {true, false}) {
        r.Start(RangeRig::Content(GunType::AK47));
        // Counted afresh on each pass, so the check below sees only the calls made by this button.
        const int before = r.n.ads->ShowCalls(AdFormat::Interstitial, r.n.Units().interstitialUnitId);
        r.n.Tap(back ? screen.btnBack : screen.btnMenu);
        EXPECT_FALSE(NormalModeRig::Shown(screen));
        // Checked before the 1.6 s wait, which shows that leaving does not depend on the ad being
        // shown or closed.
        EXPECT_TRUE(NormalModeRig::Shown(r.Levels())) << "at once, whatever the ad does";
        EXPECT_FALSE(r.Range().tfBoardContainer->object().ActiveSelf());
        r.rig().Seconds(1.6);
        EXPECT_EQ(r.n.ads->ShowCalls(AdFormat::Interstitial, r.n.Units().interstitialUnitId) - before, back ? 1 : 0);
        if (back) {
            // Showing and closing the ad afterwards must leave the player on the level list.
            r.n.ads->Display(AdFormat::Interstitial, r.n.Units().interstitialUnitId);
            r.n.ads->Close(AdFormat::Interstitial, r.n.Units().interstitialUnitId);
            r.rt().RunFrames(2);
            EXPECT_TRUE(NormalModeRig::Shown(r.Levels()));
        }
    }
}

TEST_F(ScreenShootingRangeGameplayTest, SettingsHideTheScopeAndTheTouchesUntilTheyClose) {
    r.Start(RangeRig::Content(GunType::AWM));
    // The reference belongs to this level's gun, so it must not be used once the level has ended
    // below.
    PlayerScope& scope = *r.Player().object().GetComponent<PlayerScope>();
    ASSERT_TRUE(scope.tfScope->object().ActiveSelf());
    r.n.Tap(screen.btnSetting);
    EXPECT_TRUE(r.n.Shown(r.n.Settings()));
    EXPECT_FALSE(scope.tfScope->object().ActiveSelf());
    EXPECT_FALSE(r.Zoom().object().ActiveSelf());
    // With the raycaster off, touches meant for the popup cannot reach the controls beneath it.
    EXPECT_FALSE(screen.raycaster->enabled);
    r.n.Tap(r.n.Settings().btnClose);
    EXPECT_TRUE(scope.tfScope->object().ActiveSelf());
    EXPECT_TRUE(r.Zoom().object().ActiveSelf());
    EXPECT_TRUE(screen.raycaster->enabled);

    // Time may run out while the popup is open: closing it then touches no gun.
    r.n.Tap(screen.btnSetting);
    // Ends the level with the settings still open; the frames that follow let the gun go before
    // the popup closes.
    r.Range().OnDoneLevel();
    r.rt().RunFrames(2);
    r.n.Settings().OnHide();
    r.rt().RunFrames(1);
    EXPECT_TRUE(screen.raycaster->enabled);
    // The touches come back but the zoom view does not, unlike the first close, because there is
    // no longer a scoped gun to use it.
    EXPECT_FALSE(r.Zoom().object().ActiveSelf());
}

}  // namespace
