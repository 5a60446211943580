// The result popup: the pass and fail panels on the shown total, the rows numbered in firing order
// and coloured by quality, the miniature board's marks at the real holes' fractions and sides, no
// mark for a shot that missed the board, a second result replacing the first, the sounds and the
// rectangle ad, Replay and Next after the ad is hidden, and the ad's corner kept clear.
#include "game/modes/range/PopupResult.h"

#include <gtest/gtest.h>

#include "engine/UiSystem.h"
#include "game/modes/range/ItemResult.h"
#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::NormalModeRig;
using testsupport::RangeRig;

// Feeds the popup hand-made totals and HitPoint lists through SetData, shows it with OnShow where
// the visible state matters, and reads back the texts, panels, rows and marks. Rows and marks are
// children of two containers, so the tests count and index those children after a frame has run.
// The last test takes the long way instead: it plays a level to its end, so the popup opens from
// the game itself. The popup reference is bound from the rig, which must therefore stay declared
// above it.
struct PopupResultTest : ::testing::Test {
    RangeRig r;
    PopupResult& popup = r.Result();
    // Child 0 is the first shot. Nothing guards a bad index or a missing component, so check the
    // child count before calling this.
    [[nodiscard]] ItemResult& Row(int index) {
        return *popup.tfHitPointContainer->GetChild(index).object().GetComponent<ItemResult>();
    }
    [[nodiscard]] int Marks() { return popup.tfboardContainer->ChildCount(); }
};

TEST_F(PopupResultTest, APassOnTheShownTotalGetsTheCompletePanelAndNext) {
    // The totals straddle the 30 points needed: just below, exactly equal, and above. Only 29.99
    // fails, which pins equality as a pass.
    const struct {
        float total;
        bool passed;
    } cases[] = {{29.99f, false}, {30.0f, true}, {31.5f, true}};
    for (const auto& c : cases) {
        popup.SetData({}, c.total, 30).OnShow();
        EXPECT_EQ(popup.isPassedLevel, c.passed) << c.total;
        EXPECT_EQ(popup.btnNext->object().ActiveSelf(), c.passed);
        EXPECT_EQ(popup.tfPanelComplete->object().ActiveSelf(), c.passed);
        EXPECT_EQ(popup.tfPanelFail->object().ActiveSelf(), !c.passed);
        EXPECT_EQ(popup.tmpMaxPoint->text, "30");
        // Each case ends hidden, so the next OnShow opens the popup afresh.
        popup.OnHide();
    }
    // No OnShow here: SetData alone must replace the 31.5 left by the last case.
    popup.SetData({}, 29.99f, 30);
    EXPECT_EQ(popup.tmpUrPoint->text, "29.99");
}

TEST_F(PopupResultTest, RowsAreNumberedInFiringOrderAndColouredByTheirShownPoints) {
    // Pairs sit on each side of a colour limit: 8.0 against 7.99, and 7.0 against 6.99. The fifth
    // shot, 7.996, is below 8 but is shown as 8.00, so it must take the best colour; a comparison
    // on the raw value would give it the second one.
    const std::vector<HitPoint> shots{{true, 8.0f, {}, 0, 0},  {true, 7.99f, {}, 0, 0},  {true, 7.0f, {}, 0, 0},
                                      {true, 6.99f, {}, 0, 0}, {true, 7.996f, {}, 0, 0}, {false, 0.0f, {}, 0, 0}};
    popup.SetData(shots, 37.97f, 30);
    r.rt().RunFrames(1);
    ASSERT_EQ(popup.tfHitPointContainer->ChildCount(), 6);
    // The expected colours come from the row's own fields, so retuning a colour does not break the
    // test; only putting a shot in the wrong tier does.
    const ItemResult& best = Row(0);
    const struct {
        const char* number;
        const char* points;
        const char* status;
        engine::Color color;
    } expected[] = {{"1", "8.00", "Hit", best.colorBest},  {"2", "7.99", "Hit", best.colorHight},
                    {"3", "7.00", "Hit", best.colorHight}, {"4", "6.99", "Hit", best.colorDefault},
                    {"5", "8.00", "Hit", best.colorBest},  {"6", "0.00", "Miss", best.colorDefault}};
    for (int i = 0; i < 6; ++i) {
        const ItemResult& row = Row(i);
        EXPECT_EQ(row.object().Name(), "ItemResult_" + std::to_string(i + 1));
        EXPECT_EQ(row.tmpStt->text, expected[i].number);
        EXPECT_EQ(row.tmpPoint->text, expected[i].points);
        EXPECT_EQ(row.tmpHitStatus->text, expected[i].status);
        EXPECT_EQ(row.tmpPoint->color, expected[i].color) << expected[i].points;
    }
    // Were two neighbouring tiers the same colour, the checks in the loop could not tell them
    // apart.
    EXPECT_NE(best.colorBest, best.colorHight);
    EXPECT_NE(best.colorHight, best.colorDefault);
}

TEST_F(PopupResultTest, MarksSitAtTheHolesFractionsAndSidesAndAMissHasNone) {
    // The fractions carry no sign: a hole at x = -0.5 has 0.5 / 1.767, about 0.283, and its side
    // comes from the sign of the position. The last two shots are both isHit false, but one has no
    // position while the other lies at 1.9 / 1.767, about 1.075, so isHit alone cannot decide
    // whether a mark is drawn.
    const std::vector<HitPoint> shots{{true, 6.5f, {-0.5f, -0.3f, 0}, 0.5f / 1.767f, 0.3f / 1.767f},
                                      {true, 8.0f, {0.2f, 0.4f, 0}, 0.2f / 1.767f, 0.4f / 1.767f},
                                      {false, 0.0f, {}, 0, 0},
                                      {false, 0.0f, {1.9f, 0.1f, 0}, 1.9f / 1.767f, 0.1f / 1.767f}};
    popup.SetData(shots, 14.5f, 30);
    r.rt().RunFrames(1);
    ASSERT_EQ(Marks(), 3) << "the shot into empty space has no mark; the one outside the rings has";
    const float radius = popup.maxDistance;
    // With a radius of 0 every expected offset would be 0, and marks piled on the centre would
    // pass.
    ASSERT_GT(radius, 0.0f);
    const engine::Vector3 first = popup.tfboardContainer->GetChild(0).LocalPosition();
    // Radius times fraction, with the hole's sign put back: about -0.283 of the radius across and
    // -0.170 down.
    EXPECT_NEAR(first.x, -radius * 0.5f / 1.767f, 1e-3f);
    EXPECT_NEAR(first.y, -radius * 0.3f / 1.767f, 1e-3f);
    const engine::Vector3 second = popup.tfboardContainer->GetChild(1).LocalPosition();
    EXPECT_GT(second.x, 0.0f);
    EXPECT_GT(second.y, 0.0f);
    // On the screen the first mark is left of and below the miniature's centre.
    const engine::UiSystem& ui = r.rt().ui();
    const engine::Vector2 centre = ui.ReferenceRectOf(popup.tfCenter->object()).Center();
    const engine::Vector2 mark = ui.ReferenceRectOf(popup.tfboardContainer->GetChild(0).object()).Center();
    EXPECT_LT(mark.x, centre.x);
    EXPECT_LT(mark.y, centre.y);

    // The popup is not hidden in between. Appending instead of replacing would leave four marks
    // and five rows.
    popup.SetData({shots[1]}, 8.0f, 30);
    r.rt().RunFrames(1);
    EXPECT_EQ(Marks(), 1) << "a second result replaces the first";
    EXPECT_EQ(popup.tfHitPointContainer->ChildCount(), 1);
}

TEST_F(PopupResultTest, ShowingPlaysASoundShowsTheRectangleAndSlidesTheContentIn) {
    // 10 of 30 fails, so the fail panel is the card measured at the end.
    popup.SetData({}, 10.0f, 30).OnShow();
    EXPECT_TRUE(r.n.Shown(popup));
    // Read before any frame runs, while the content is still at its starting offset; 0.8 s later
    // it must have arrived at zero.
    EXPECT_EQ(popup.tfContent->AnchoredPosition(), popup.contentStart);
    r.rig().Seconds(0.8);
    EXPECT_EQ(popup.tfContent->AnchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_EQ(popup.ListAudioComplete.size(), 2u);
    EXPECT_EQ(popup.ListAudioFail.size(), 2u);
    // The rectangle ad's corner at the left middle stays clear of the card.
    const engine::Rect card = r.rt().ui().ReferenceRectOf(popup.tfPanelFail->object());
    EXPECT_GE(card.x, 300.0f);
}

TEST_F(PopupResultTest, ReplayAndNextHideTheRectangleThenGoThroughTheirAds) {
    r.Start(RangeRig::Content(GunType::AK47));
    // One call scores all 30 points, so the level counts as passed and the popup offers Next for
    // the second half of the test.
    r.Gameplay().UpdatePoint(30.0f, {}, 0, 0);
    r.Range().OnDoneLevel();
    r.ToResult();
    ASSERT_TRUE(r.n.Shown(popup));
    const std::string& mrec = r.n.Units().mrecUnitId;
    EXPECT_TRUE(r.n.ads->StripOf(mrec).shown);
    r.n.Tap(popup.btnReplay);
    // Checked before the two further frames, so the rectangle is gone by the time the popup closes
    // and the level returns.
    EXPECT_FALSE(r.n.ads->StripOf(mrec).shown);
    r.rt().RunFrames(2);
    EXPECT_FALSE(r.n.Shown(popup));
    EXPECT_TRUE(NormalModeRig::Shown(r.Gameplay())) << "the same level again";
    // Replay starts from nothing: the 30 points of the finished run must not carry over.
    EXPECT_EQ(r.Gameplay().tmpTotalPointCount->text, "0/30");

    // The replayed level has to be passed again, since Next is active only on a pass.
    r.Gameplay().UpdatePoint(30.0f, {}, 0, 0);
    r.Range().OnDoneLevel();
    r.ToResult();
    EXPECT_TRUE(r.n.ads->StripOf(mrec).shown);
    r.n.Tap(popup.btnNext);
    EXPECT_FALSE(r.n.ads->StripOf(mrec).shown);
    r.rt().RunFrames(2);
    EXPECT_FALSE(r.n.Shown(popup));
    EXPECT_TRUE(NormalModeRig::Shown(r.Levels()));
    EXPECT_FALSE(r.Range().tfBoardContainer->object().ActiveSelf()) << "the level's scene is cleared";
}

}  // namespace
