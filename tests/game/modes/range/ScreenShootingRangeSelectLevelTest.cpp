// The level list: a row per level reading its distance and points, locked rows showing only a lock
// that does nothing, a playable row starting its level after the "master_<GUN>" event and its ad
// request, rows rebuilt for another gun, and lock states read again when the list comes back.
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"

#include <gtest/gtest.h>

#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::NormalModeRig;
using testsupport::RangeRig;

struct ScreenShootingRangeSelectLevelTest : ::testing::Test {
    RangeRig r;
    ScreenShootingRangeSelectLevel& levels = r.Levels();
    // Indexes count from 0 while levels count from 1, so Row(2) is level 3. at() throws on an
    // index past the end instead of reading beyond the list.
    ItemLevel& Row(int index) { return *levels.listLevels.at(static_cast<std::size_t>(index)); }
    // Puts the list up for one gun without going through the carousel. InitData comes before
    // OnShow, so the screen shows with that gun's content. It may be called again in the same test
    // to switch guns.
    void Open(GunType type) {
        r.Ui().HideScreen<ScreenMenu>();
        levels.InitData(RangeRig::Content(type)).OnShow();
        r.rt().RunFrames(1);
    }
};

TEST_F(ScreenShootingRangeSelectLevelTest, RowsReadTheirLevelsAndOnlyPlayableOnesPlay) {
    Open(GunType::AK47);
    ASSERT_EQ(levels.listLevels.size(), 10u);
    // The last row carries the number 10 in its object name and label, one more than its index.
    ItemLevel& last = Row(9);
    EXPECT_EQ(last.object().Name(), "ItemLevel_10");
    EXPECT_EQ(last.tmpLevel->text, "10");
    EXPECT_EQ(last.tmpDistance->text, "150 METTERS");
    EXPECT_EQ(last.tmpPoint->text, "60PTS");
    EXPECT_EQ(Row(0).tmpDistance->text, "10 METTERS");
    EXPECT_EQ(Row(0).tmpPoint->text, "30PTS");
    // A fresh profile plays the first level only; a locked row shows its lock alone.
    EXPECT_TRUE(r.n.Shown(Row(0).btnLevel->object()));
    EXPECT_FALSE(Row(0).btnLock->object().ActiveSelf());
    // Rows 1 to 9 must each show the lock and hide the play button, so that a locked level offers
    // nothing to start it with.
    for (int i = 1; i < 10; ++i) {
        EXPECT_TRUE(r.n.Shown(Row(i).btnLock->object())) << i;
        EXPECT_FALSE(Row(i).btnLevel->object().ActiveSelf()) << i;
    }
    r.n.Tap(Row(3).btnLock);
    EXPECT_TRUE(NormalModeRig::Shown(levels)) << "a lock does nothing";
    EXPECT_FALSE(r.rig().Reported("master_AK47"));

    r.n.Tap(Row(0).btnLevel);
    r.rt().RunFrames(1);
    EXPECT_FALSE(NormalModeRig::Shown(levels));
    EXPECT_TRUE(NormalModeRig::Shown(r.Gameplay()));
    // The mode takes the index counted from 0, while the event below reports the same level as
    // "1".
    EXPECT_EQ(r.Range().shootingRangeIndex, 0);
    bool logged = false;
    for (const platform::RecordedEvent& event : r.rig().analytics.Events()) {
        logged = logged || (event.name == "master_AK47" && event.params.value("levels", std::string()) == "1");
    }
    EXPECT_TRUE(logged);
}

TEST_F(ScreenShootingRangeSelectLevelTest, APassedLevelThenNextShowsTheFollowingOnePlayable) {
    // The number passed is the row's index: 1 and 2 open levels 2 and 3, which makes Row(2)
    // tappable while Row(3) is still locked.
    r.Profile().UnlockNextChallenge(GunType::M9, 1);
    r.Profile().UnlockNextChallenge(GunType::M9, 2);
    Open(GunType::M9);
    r.n.Tap(Row(2).btnLevel);
    r.rt().RunFrames(1);
    r.Gameplay().UpdatePoint(40.0f, {}, 0, 0);  // level 3 needs 40
    // The level is ended by hand once the points are in, so the outcome rests on the 40 points and
    // not on where shots land.
    r.Range().OnDoneLevel();
    r.ToResult();
    // Next has to be on the result before it can be tapped, so a missing button stops the test
    // here.
    ASSERT_TRUE(r.n.Shown(r.Result().btnNext->object()));
    r.n.Tap(r.Result().btnNext);
    r.rt().RunFrames(2);
    EXPECT_TRUE(NormalModeRig::Shown(levels));
    // Row(3) was locked when the list was opened, so its play button shows that the pass was saved
    // and the lock states were read again on return.
    EXPECT_TRUE(r.n.Shown(Row(3).btnLevel->object())) << "level 4 is playable now";
    EXPECT_FALSE(Row(4).btnLevel->object().ActiveSelf());
}

TEST_F(ScreenShootingRangeSelectLevelTest, AnotherGunsRowsReplaceTheLastOnes) {
    Open(GunType::AK47);
    // Kept only as an address to compare. The row it points at may be gone after the second Open,
    // so it must not be dereferenced.
    const ItemLevel* first = &Row(0);
    Open(GunType::UZI);
    EXPECT_EQ(levels.listLevels.size(), 10u);
    EXPECT_NE(&Row(0), first);
    EXPECT_EQ(Row(0).content.gunType, GunType::UZI);
    // Counting the children catches rows that left listLevels but stayed under the content object:
    // with both guns' rows there it would be 20.
    EXPECT_EQ(levels.tfContent->transform().ChildCount(), 10) << "the last gun's rows are gone";
}

TEST_F(ScreenShootingRangeSelectLevelTest, TheSelectionMovesOverPlayableRowsOnly) {
    // Opening rows 1 and 4 beside the first leaves a gap at 2 and 3. From no focus, the moves
    // forward go to 0, 1, 4 and stay at 4; one move back crosses the gap again to 1.
    r.Profile().UnlockNextChallenge(GunType::AK47, 1);
    r.Profile().UnlockNextChallenge(GunType::AK47, 4);
    Open(GunType::AK47);
    EXPECT_EQ(levels.FocusedButton(), nullptr);
    levels.MoveFocus(1);
    EXPECT_EQ(levels.FocusedButton(), Row(0).btnLevel.Get());
    levels.MoveFocus(1);
    EXPECT_EQ(levels.FocusedButton(), Row(1).btnLevel.Get());
    levels.MoveFocus(1);
    EXPECT_EQ(levels.FocusedButton(), Row(4).btnLevel.Get()) << "past the locked ones";
    // The marker has to leave the old row as it appears on the new one, so that one selection is
    // seen.
    EXPECT_TRUE(Row(4).tfFocus->object().ActiveSelf());
    EXPECT_FALSE(Row(1).tfFocus->object().ActiveSelf());
    levels.MoveFocus(1);
    EXPECT_EQ(levels.FocusedButton(), Row(4).btnLevel.Get()) << "no wrapping";
    levels.MoveFocus(-1);
    EXPECT_EQ(levels.FocusedButton(), Row(1).btnLevel.Get());
}

}  // namespace
