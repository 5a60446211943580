// The gun list on the real Home scene: its rows and their lock states, the default choice, the
// picture's swap, play (also with nothing to play), back, the embers, the rewarded unlock, and
// what each showing may add: the master-mode announcement, the rating prompt, the unasked offer.
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/ScrollList.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/GunAsset.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/guns/GunPictures.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"
#include "game/modes/simulator/NormalModeRig.h"
#include "game/services/AnalyticsManager.h"

namespace {

using platform::AdFormat;
using testsupport::NormalModeRig;

// An empty reference counts as inactive, so an EXPECT_FALSE on this also passes for a widget that
// was never assigned. ActiveInHierarchy takes the parents into account: a widget under a
// switched-off panel is inactive even when its own flag is on.
template <typename T>
bool Active(const engine::Ref<T>& widget) {
    return widget && widget->object().ActiveInHierarchy();
}

// The profile is fetched through the DataManager singleton on each call, so a change made through
// this reference is made to the profile the game reads, and the test has nothing to copy back.
DataUser& Profile() { return *DataManager::Instance()->GetData<DataUser>(); }

// The fixture builds a new Home scene with its own preference store for each test, so counts and
// unlocks do not carry over. The order of the members matters: list is bound from n and must be
// declared after it.
struct ScreenNormalModeSelectGunTest : ::testing::Test {
    NormalModeRig n;
    ScreenNormalModeSelectGun& list = n.List();

    // Hides the list and shows it again, as leaving to the menu and coming back does.
    void ShowAgain() {
        // The screen is called directly instead of through its buttons, so no other screen is
        // opened and the back button's step report plays no part.
        list.OnHide();
        list.OnShow();
        n.rig.rt.RunFrames(1);
    }
    // A showing that neither counts towards nor makes the rating prompt.
    void RatingDone() {
        // Two is the count that stands just before the showing that asks. In the offer test the
        // entry is the first showing and the loop's second pass the third, so without the second
        // key that pass would bring the rating prompt and its assertion on the offer would fail.
        n.rig.store.SetInt(ScreenNormalModeSelectGun::kRateUsKey, 2);
        n.rig.store.SetString(ScreenNormalModeSelectGun::kRateUsShowedKey, "yes");
    }
};

TEST_F(ScreenNormalModeSelectGunTest, EveryCatalogueGunHasARowThatShowsOnlyTheButtonItsLockStateAllows) {
    const std::vector<GunData>& catalogue = testsupport::ShippedContent().catalogue->Guns().dataList;
    // The sizes must agree before the loop, which reads both lists with the same index. This also
    // fixes the order: row i belongs to catalogue entry i.
    ASSERT_EQ(list.ListGuns.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const ItemGun& row = *list.ListGuns[i];
        const GunType type = catalogue[i].gunType;
        EXPECT_EQ(row.object().Name(), "ItemGun_" + std::string(GunTypeName(type)));
        const bool unlocked = Profile().IsGunUnlocked(type);
        EXPECT_EQ(unlocked, catalogue[i].isUnlocked) << "a fresh profile follows the catalogue";
        EXPECT_EQ(Active(row.btnSelect), unlocked) << GunTypeName(type);
        EXPECT_EQ(Active(row.btnLock), !unlocked) << GunTypeName(type);
        // A gun not drawn yet shows its name across the row instead of an empty picture.
        EXPECT_EQ(Active(row.imgGun), catalogue[i].spriteIcon != nullptr) << GunTypeName(type);
        // The wide name and the picture exclude each other, both being decided by whether
        // spriteIcon is null. The ordinary name label is filled in either case, as the next check
        // shows.
        EXPECT_EQ(Active(row.tmpGunNameWide), catalogue[i].spriteIcon == nullptr) << GunTypeName(type);
        EXPECT_EQ(row.tmpGunName->text, catalogue[i].gunInfo.gunName);
    }
}

TEST_F(ScreenNormalModeSelectGunTest, AFreshProfileSelectsTheFirstUnlockedGunWhenTheListIsFirstShown) {
    n.EnterList();
    EXPECT_TRUE(NormalModeRig::Shown(list));
    // This has to be an ASSERT, because the lines below go through currentItem and would
    // dereference an empty reference.
    ASSERT_TRUE(list.currentItem);
    EXPECT_EQ(list.currentItem->gunData.gunType, GunType::M9);
    EXPECT_TRUE(Active(list.currentItem->tfHighlight));
    EXPECT_EQ(list.tmpHeaderGunName->text, "M9");
    EXPECT_FALSE(n.Ui().GetScreen<ScreenMenu>()->isShowing);
}

TEST_F(ScreenNormalModeSelectGunTest, TheSelectionMovesTheFrameAndSurvivesLeavingTheList) {
    n.EnterList();
    n.Tap(n.Row(GunType::AK47).btnSelect);
    // The pointers are compared, so it must be the very row in the list and not merely one with
    // the same gun type.
    EXPECT_EQ(list.currentItem.Get(), &n.Row(GunType::AK47));
    EXPECT_TRUE(Active(n.Row(GunType::AK47).tfHighlight));
    EXPECT_FALSE(Active(n.Row(GunType::M9).tfHighlight));
    EXPECT_EQ(list.tmpHeaderGunName->text, "AK-47");
    // The default choice applies only when nothing is selected. If each showing made it afresh,
    // the M9 would be back here in place of the AK-47.
    ShowAgain();
    EXPECT_EQ(list.currentItem.Get(), &n.Row(GunType::AK47));
    EXPECT_TRUE(Active(n.Row(GunType::AK47).tfHighlight));
}

// The picture shrinks away in 0.25 s, changes, and grows back in 0.25 s; every large picture has
// the one frame size, so a pistol is never drawn in a rifle's frame or the other way round.
TEST_F(ScreenNormalModeSelectGunTest, ThePictureShrinksAwayChangesAndGrowsBackInItsOneFrameSize) {
    n.EnterList();
    // One second is 60 frames, twice the length of a swap, so a swap begun by the default choice
    // would be over before the starting picture is read.
    n.rig.Seconds(1);
    engine::Image& picture = *list.imgReviewGun;
    const engine::VectorSprite* pistol = testsupport::GunDataOf(GunType::M9).spriteReview;
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(picture.sprite, pistol);
    EXPECT_EQ(picture.color.a, 1.0f);

    n.Tap(n.Row(GunType::AK47).btnSelect);
    EXPECT_TRUE(list.isAnim);
    // Frame by frame from the press: the smallest scale, and when the picture changed.
    float smallest = 1.0f;
    int changedAt = -1;
    // Thirty-six frames are 0.6 s at 60 steps a second: 30 for the swap of 0.5 s and six to spare.
    // The scale is read after each frame, so both the low point and the frame of the change can be
    // told.
    for (int frame = 1; frame <= 36; ++frame) {
        n.rig.rt.RunFrames(1);
        smallest = std::min(smallest, picture.transform().LocalScale().x);
        // The negative start value lets only the first change be recorded. The scale is checked in
        // that same frame, since a picture changed while still large would be seen to jump.
        if (changedAt < 0 && picture.sprite != pistol) {
            changedAt = frame;
            EXPECT_LT(picture.transform().LocalScale().x, 0.5f) << "it grows back from nothing";
        }
    }
    // The scale is sampled once a frame and may pass its lowest point between two samples, so the
    // test asks for nearly zero and not for exactly zero.
    EXPECT_LT(smallest, 0.01f);
    // 0.25 s times 60 steps is 15 frames; one frame either way is allowed for where the press
    // falls.
    EXPECT_NEAR(changedAt, 15, 1) << "after 0.25 s";
    EXPECT_EQ(picture.sprite, testsupport::GunDataOf(GunType::AK47).spriteReview);
    EXPECT_EQ(picture.color.a, 1.0f);
    EXPECT_FLOAT_EQ(picture.transform().LocalScale().x, 1.0f) << "whole again 0.5 s after the press";
    EXPECT_FALSE(list.isAnim);

    for (const GunData& data : testsupport::ShippedContent().catalogue->Guns().dataList) {
        if (data.spriteReview != nullptr) {
            EXPECT_EQ(data.spriteReview->Size(), GunPictures::kReviewSize) << GunTypeName(data.gunType);
        }
    }
    n.Tap(n.Row(GunType::M9).btnSelect);
    // The drawn size is measured only after the swap has run out, 36 frames against its 30,
    // because a picture still growing would give a smaller rectangle.
    n.rig.Seconds(0.6);
    const engine::Rect drawn = n.rig.rt.ui().ReferenceRectOf(picture.object());
    EXPECT_EQ(picture.sprite, pistol);
    EXPECT_FLOAT_EQ(drawn.width, GunPictures::kReviewSize.x * 0.9f) << "the pistol takes the rifle's frame size";
    EXPECT_FLOAT_EQ(drawn.height, GunPictures::kReviewSize.y * 0.9f);
}

TEST_F(ScreenNormalModeSelectGunTest, PlayPutsTheSelectedGunOnTheSimulatorWithoutAnInterstitial) {
    n.rig.store.SetInt(AdsManager::kDoneAdsKey, 1);
    // With ads loaded, a show count of zero means that play did not ask for an interstitial, and
    // not that none was ready.
    n.LoadAds();
    n.EnterList();
    n.Tap(n.Row(GunType::AK47).btnSelect);
    n.Tap(list.btnPlay);
    EXPECT_FALSE(NormalModeRig::Shown(list));
    EXPECT_TRUE(NormalModeRig::Shown(n.Simulator()));
    ASSERT_NE(n.rig.Mode().Gun(), nullptr);
    EXPECT_EQ(n.rig.Mode().Gun()->gunData.gunType, GunType::AK47);
    EXPECT_EQ(n.ads->ShowCalls(AdFormat::Interstitial, n.Units().interstitialUnitId), 0);
}

TEST_F(ScreenNormalModeSelectGunTest, PlayWithNothingSelectedOrNothingToPlayChangesNoScreen) {
    n.EnterList();
    // A gun chosen whose model is not drawn: play is off, and a press changes nothing.
    ItemGun& chosen = *list.currentItem;
    chosen.gunData.gunPrefab.simulator = nullptr;
    // The gun is selected again after its model is taken away, so that the state of the play
    // button is worked out from the changed record.
    list.SelectGun(&chosen, chosen.gunData);
    EXPECT_FALSE(list.btnPlay->interactable);
    list.btnPlay->Click();
    EXPECT_TRUE(NormalModeRig::Shown(list));
    EXPECT_EQ(n.rig.Mode().Gun(), nullptr);

    // With every gun locked nothing can be chosen at all.
    Profile().dataSave.listGunsUnlocked.clear();
    list.Refesh();
    // A selection survives hiding and showing, so it is dropped by hand; otherwise the next
    // showing would keep the old gun and never look for a default among rows that are now locked.
    list.currentItem.Reset();
    ShowAgain();
    EXPECT_FALSE(list.currentItem);
    // Play is switched on by force so that the click gets as far as the handler's own check for an
    // empty selection, which the log line below confirms.
    list.btnPlay->interactable = true;
    list.btnPlay->Click();
    EXPECT_TRUE(n.rig.Logged("Null lay gi play"));
    EXPECT_TRUE(NormalModeRig::Shown(list));
    EXPECT_FALSE(NormalModeRig::Shown(n.Simulator()));
}

TEST_F(ScreenNormalModeSelectGunTest, BackLeadsToTheMenuAndReportsItsStepOnlyAtThatStep) {
    n.EnterList();
    // The stored number is the step expected next, not the last one reported: entering the list
    // reported step 2 and left 3. Back reports only while it finds 3, and moves the number on to
    // 4.
    EXPECT_EQ(n.rig.store.GetInt(AnalyticsManager::kStepKey, 0), 3) << "the first entry was step 2";
    n.Tap(list.btnBack);
    EXPECT_FALSE(NormalModeRig::Shown(list));
    EXPECT_TRUE(NormalModeRig::Shown(n.Menu()));
    EXPECT_TRUE(n.rig.Reported("step3_back_menu"));
    EXPECT_EQ(n.rig.store.GetInt(AnalyticsManager::kStepKey, 0), 4);

    n.EnterList();
    n.Tap(list.btnBack);
    int reports = 0;
    for (const platform::RecordedEvent& event : n.rig.analytics.Events()) {
        // The events are counted because Reported only tells whether there was at least one. On
        // the second way back the stored step is already past 3, so the total must stay at one.
        reports += event.name == "step3_back_menu" ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(ScreenNormalModeSelectGunTest, TheEmbersRiseOnTheirStageOnlyWhileTheListIsShown) {
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(list.listEmbers.empty());
    EXPECT_FALSE(list.tfEmbers->ActiveInHierarchy());
    n.EnterList();
    // The emitters need some game time before they have particles to count.
    n.rig.Seconds(1);
    EXPECT_TRUE(list.tfEmbers->ActiveInHierarchy());
    for (const auto& embers : list.listEmbers) {
        EXPECT_TRUE(embers->IsEmitting());
        EXPECT_GT(embers->ParticleCount(), 0);
    }
    n.Tap(list.btnBack);
    EXPECT_FALSE(list.tfEmbers->ActiveInHierarchy()) << "never over the simulator's bench";
    for (const auto& embers : list.listEmbers) {
        EXPECT_FALSE(embers->IsEmitting());
    }
}

TEST_F(ScreenNormalModeSelectGunTest, ALockedGunUnlockedByAWatchedRewardedAdTurnsSelectableAndIsStored) {
    n.LoadAds();
    n.EnterList();
    ItemGun& row = n.Row(GunType::AK47LAVA);
    n.Tap(row.btnLock);
    PopupUnlockGun& popup = n.UnlockGun();
    ASSERT_TRUE(n.Shown(popup));
    EXPECT_EQ(popup.tmpGunName->text, "AK-47 Lava");
    n.rig.Seconds(1);
    n.Tap(popup.btnWatchAds);
    ASSERT_EQ(n.ads->ShowCalls(AdFormat::Rewarded, n.Units().rewardedUnitId), 1);
    // The three calls play the ad network's part in order: the ad appears, the reward is granted,
    // the ad closes. The grant is what unlocks the gun; the next test leaves it out and the gun
    // stays locked.
    n.ads->Display(AdFormat::Rewarded, n.Units().rewardedUnitId);
    n.ads->GrantReward(n.Units().rewardedUnitId);
    n.ads->Close(AdFormat::Rewarded, n.Units().rewardedUnitId);
    n.rig.Seconds(0.3);

    EXPECT_TRUE(Profile().IsGunUnlocked(GunType::AK47LAVA));
    // Stored gives the saved profile, while the check above reads the one in memory. An unlock
    // that was never saved would pass there and fail here.
    const std::optional<DataSaveUser> stored = DataUser::Stored();
    ASSERT_TRUE(stored);
    EXPECT_NE(std::find(stored->listGunsUnlocked.begin(), stored->listGunsUnlocked.end(), GunType::AK47LAVA),
              stored->listGunsUnlocked.end())
        << "what a restart reads";
    EXPECT_TRUE(Active(popup.tfPanelOn));
    EXPECT_FALSE(Active(popup.tfPanelOff));
    EXPECT_TRUE(Active(row.btnSelect)) << "selectable without leaving the list";
    EXPECT_FALSE(Active(row.btnLock));
    n.Tap(popup.btnCompleteOk);
    EXPECT_FALSE(n.Shown(popup));
    n.Tap(row.btnSelect);
    EXPECT_EQ(list.currentItem.Get(), &row);
}

TEST_F(ScreenNormalModeSelectGunTest, ARewardedAdNotReadyOrClosedEarlyUnlocksNothing) {
    n.EnterList();
    ItemGun& row = n.Row(GunType::AK47LAVA);
    n.Tap(row.btnLock);
    n.rig.Seconds(1);  // the body has popped in
    n.Tap(n.UnlockGun().btnWatchAds);
    n.rig.Seconds(0.5);
    // The whole list is compared, so the press must have brought exactly one message and no other
    // toast may have been shown in this test.
    EXPECT_EQ(n.toasts.shown, std::vector<std::string>{AdsManager::kAdsNotReadyMessage});
    EXPECT_FALSE(Profile().IsGunUnlocked(GunType::AK47LAVA));
    EXPECT_TRUE(Active(n.UnlockGun().tfPanelOff)) << "the offer stays";

    n.LoadAds();
    n.Tap(n.UnlockGun().btnWatchAds);
    n.ads->Display(AdFormat::Rewarded, n.Units().rewardedUnitId);
    // The ad was displayed and closed with no reward between, as when the player leaves early.
    // Closing alone must not unlock.
    n.ads->Close(AdFormat::Rewarded, n.Units().rewardedUnitId);
    n.rig.Seconds(0.5);
    EXPECT_FALSE(Profile().IsGunUnlocked(GunType::AK47LAVA));
    EXPECT_TRUE(Active(row.btnLock));
}

// The unasked offer picks from the guns the catalogue flags locked, uniformly, whatever the
// player has unlocked since; the offer timer is restarted by each offer.
TEST_F(ScreenNormalModeSelectGunTest, TheUnaskedOfferDrawsFromTheCataloguesLockedGunsWhenTheTimerAllows) {
    RatingDone();
    // The fixed seed makes the 200 draws the same on each run, so the comparison of the sets
    // cannot fail by chance now and then.
    FrameWorkUtility::SeedRandom(7);
    std::set<GunType> catalogueLocked;
    for (GunData* data : testsupport::ShippedContent().catalogue->Guns().GetListDataLock()) {
        catalogueLocked.insert(data->gunType);
        // Unlocking these guns in the profile tells the two sources apart: an offer that went by
        // the profile's locks would no longer find any of them.
        Profile().UnlockGun(data->gunType);
    }
    n.EnterList();
    EXPECT_FALSE(n.Shown(n.UnlockGun())) << "the timer has not run out since start-up";

    std::set<GunType> offered;
    // Two hundred draws are plenty to meet each gun. With ten locked guns, for example, a given
    // one would be missed with a chance of 0.9 to the power 200, less than one in a billion.
    for (int i = 0; i < 200; ++i) {
        // Setting the flag stands for the timer having run out. It must be set on each pass,
        // because the offer clears it.
        n.Ui().canShowAd = true;
        ShowAgain();
        ASSERT_TRUE(n.Shown(n.UnlockGun()));
        offered.insert(n.UnlockGun().gunData.gunType);
        EXPECT_FALSE(n.Ui().canShowAd) << "the next offer waits for the timer";
        // The popup is closed by hand so that the next pass sees a new offer and not the one left
        // open.
        n.UnlockGun().OnHide();
    }
    // Equal sets prove both directions: no gun from outside the catalogue's locked ones was
    // offered, and none of those was left out.
    EXPECT_EQ(offered, catalogueLocked) << "already unlocked, still offered";
    ShowAgain();
    EXPECT_FALSE(n.Shown(n.UnlockGun()));
}

TEST_F(ScreenNormalModeSelectGunTest, TheThirdShowingAsksForARatingOnceAndMakesNoOfferThatTime) {
    n.EnterList();
    EXPECT_EQ(n.rig.store.GetInt(ScreenNormalModeSelectGun::kRateUsKey, 0), 1);
    EXPECT_TRUE(n.rig.Logged("+ 1"));
    ShowAgain();
    EXPECT_EQ(n.rig.store.GetInt(ScreenNormalModeSelectGun::kRateUsKey, 0), 2);
    EXPECT_FALSE(n.Shown(n.Rate()));

    // The offer is allowed before the third showing, so its absence there can only come from the
    // rating prompt taking precedence.
    n.Ui().canShowAd = true;
    ShowAgain();
    EXPECT_TRUE(n.Shown(n.Rate()));
    EXPECT_TRUE(n.rig.store.HasKey(ScreenNormalModeSelectGun::kRateUsShowedKey));
    EXPECT_FALSE(n.Shown(n.UnlockGun())) << "no offer on the showing that asks for a rating";
    // The permission is left unspent, and that is why the fourth showing below makes its offer
    // without the flag being set again.
    EXPECT_TRUE(n.Ui().canShowAd);

    n.Rate().OnHide();
    ShowAgain();
    EXPECT_FALSE(n.Shown(n.Rate())) << "once per installation";
    EXPECT_TRUE(n.Shown(n.UnlockGun())) << "offers come back";
}

// The first shot opens the master mode; the next showing of the list announces it, without a
// rating count or an offer, and only that once. "Got it" leads to the range's tutorial the first
// time, marking "first_master".
TEST_F(ScreenNormalModeSelectGunTest, AFirstShotThenBackAnnouncesTheMasterModeOnce) {
    n.EnterList();
    n.Tap(n.Row(GunType::AK47).btnSelect);
    n.Tap(list.btnPlay);
    ScreenNormalModeSimulator& simulator = n.Simulator();
    // The gun spawns empty, so it is loaded first: magazine, then reload part, half a second for
    // the movement, then the lock, and only then the shot.
    n.Tap(simulator.btnReload);
    n.Tap(simulator.btnReloadPart);
    n.rig.Seconds(0.5);
    n.Tap(simulator.btnLock);
    n.Tap(simulator.btnShoot->object());
    // The key goes from 1, opened but not yet announced, to 2 once the list has announced it. The
    // second value keeps later showings quiet.
    EXPECT_EQ(n.rig.store.GetInt(ProgressKeys::kMasterMode, 0), 1);
    EXPECT_TRUE(Profile().IsUnlockMasterMode());

    // With the offer allowed, the check that none is shown tests the announcement's precedence and
    // not the timer.
    n.Ui().canShowAd = true;
    n.Tap(simulator.btnBack);
    EXPECT_TRUE(NormalModeRig::Shown(list));
    EXPECT_TRUE(n.Shown(n.UnlockMasterMode()));
    EXPECT_EQ(n.rig.store.GetInt(ProgressKeys::kMasterMode, 0), 2);
    EXPECT_EQ(n.rig.store.GetInt(ScreenNormalModeSelectGun::kRateUsKey, 0), 1) << "the first showing only";
    EXPECT_FALSE(n.Shown(n.UnlockGun()));

    n.Tap(n.UnlockMasterMode().btnGetit);
    EXPECT_FALSE(n.Shown(n.UnlockMasterMode()));
    EXPECT_FALSE(NormalModeRig::Shown(list));
    EXPECT_TRUE(NormalModeRig::Shown(*n.Ui().GetScreen<ScreenShootingRangeTutorial>()));
    EXPECT_EQ(n.rig.store.GetInt(ProgressKeys::kFirstMaster, 0), 1);

    n.Ui().GetScreen<ScreenShootingRangeTutorial>()->OnHide();
    ShowAgain();
    EXPECT_FALSE(n.Shown(n.UnlockMasterMode()));
}

TEST_F(ScreenNormalModeSelectGunTest, StepsThroughUnlockedRowsWithoutWrapping) {
    n.EnterList();
    // The argument is a direction counted from the current row, -1 towards the start and 1 towards
    // the end. The search passes over locked rows and gives null at either end instead of starting
    // again from the other.
    EXPECT_EQ(list.NextUnlocked(-1), nullptr) << "the M9 is the first";
    EXPECT_EQ(list.NextUnlocked(1), &n.Row(GunType::DE));
    n.Tap(n.Row(GunType::DE).btnSelect);
    EXPECT_EQ(list.NextUnlocked(1), &n.Row(GunType::ANACONDA)) << "the locked DE Abstract is skipped";
    n.Tap(n.Row(GunType::M2MACHINE).btnSelect);
    EXPECT_EQ(list.NextUnlocked(1), nullptr) << "the guns after it are locked";
    EXPECT_EQ(list.NextUnlocked(-1), &n.Row(GunType::AWM));
}

// Words are added to a line while it stays within the length, the limit itself included. With 9,
// "one two" takes 7 and "three" would make 13, so it starts a new line; "three four" would be 10
// and breaks too. A word longer than the limit stays whole on its own line, and runs of spaces
// shrink to one, with none left at the ends.
TEST(ScreenNormalModeSelectGunText, TheDescriptionBreaksBetweenWords) {
    const struct {
        const char* text;
        int length;
        const char* broken;
    } cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"exactly ten", 11, "exactly ten"},
        {"averyveryverylongword and more", 8, "averyveryverylongword\nand more"},
        {"  spaced   out  ", 20, "spaced out"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenNormalModeSelectGun::BreakLines(c.text, c.length), c.broken) << c.text;
    }
}

}  // namespace
