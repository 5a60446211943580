// The board's score table on the shipped board (red radius 0.217, outer radius 1.767 as its
// markers measure them): the centre, half the red radius, the red edge, halfway across the rings
// and the outer edge; the celebration strictly above 9.5; the fractions of a hole; a miss without
// a hole.
#include "game/modes/range/MeteBoard.h"

#include <gtest/gtest.h>

#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::NormalModeRig;
using testsupport::RangeRig;

struct MeteBoardTest : ::testing::Test {
    RangeRig r;
    void SetUp() override { r.Start(RangeRig::Content(GunType::AK47)); }
};

TEST_F(MeteBoardTest, TheRingsAreMeasuredFromTheMarkers) {
    EXPECT_NEAR(r.Board().redCircleDistance, 0.217f, 1e-5f);
    EXPECT_NEAR(r.Board().maxDistance, 1.767f, 1e-5f);
}

TEST(MeteBoardScoreTest, TheScoreTableFromTheCentreToTheOuterEdge) {
    const struct {
        float distance;
        float point;
    } cases[] = {
        {0.0f, 10.0f},    // the centre
        {0.1085f, 9.5f},  // half the red radius
        {0.217f, 9.0f},   // the red edge takes the outer formula
        {0.992f, 5.0f},   // halfway between the red edge and the outer edge
        {1.767f, 0.0f},   // the outer edge
        {2.5f, 0.0f},     // outside every ring
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MeteBoard::Score(c.distance, 0.217f, 1.767f), c.point, 1e-4f) << c.distance;
    }
}

// A shot on the board: its hole, its record, the flash, and the celebration strictly above 9.5.
TEST_F(MeteBoardTest, AStruckShotIsScoredFromItsHoleAndOnlyNearCentreShotsAreCelebrated) {
    const struct {
        float x;
        float y;
        float point;
        bool celebrated;
        const char* flash;
    } cases[] = {
        {0.0f, 0.0f, 10.0f, true, "Hit 10.00"},    {0.0f, -0.1041f, 9.52f, true, "Hit 9.52"},
        {0.1128f, 0.0f, 9.48f, false, "Hit 9.48"}, {0.7f, 0.7f, 5.01f, false, "Hit 5.01"},
        {1.2f, 1.5f, 0.0f, false, "Miss"},  // a corner of the collider, outside every ring
    };
    for (const auto& c : cases) {
        r.Start(RangeRig::Content(GunType::AK47));
        ScreenShootingRangeGameplay& screen = r.Gameplay();
        ASSERT_FALSE(screen.isAnim);
        r.Hit(c.x, c.y);
        ASSERT_EQ(screen.ListHitPoints.size(), 1u);
        const HitPoint& record = screen.ListHitPoints.front();
        EXPECT_NEAR(record.point, c.point, 0.005f) << c.x << ", " << c.y;
        EXPECT_EQ(record.isHit, c.point > 0.0f);
        EXPECT_EQ(screen.tmpPointShoot->text, c.flash);
        EXPECT_EQ(screen.isAnim, c.celebrated) << "the emoji for " << c.point;
        EXPECT_EQ(r.Holes(), 1) << "every struck shot leaves its hole";
        r.rig().Seconds(1.5);  // the emoji over
    }
}

TEST_F(MeteBoardTest, AHoleLeftOfAndBelowTheCentreGivesPositiveFractionsAndKeepsItsSigns) {
    r.Hit(-0.5f, -0.3f);
    const HitPoint& record = r.Gameplay().ListHitPoints.front();
    EXPECT_NEAR(record.percentX, 0.5f / 1.767f, 1e-4f);
    EXPECT_NEAR(record.percentY, 0.3f / 1.767f, 1e-4f);
    EXPECT_NEAR(record.localPositionHole.x, -0.5f, 1e-4f);
    EXPECT_NEAR(record.localPositionHole.y, -0.3f, 1e-4f);
}

TEST_F(MeteBoardTest, AMissIsRecordedWithoutAHole) {
    r.Board().OnMissShoot();
    ASSERT_EQ(r.Gameplay().ListHitPoints.size(), 1u);
    const HitPoint& record = r.Gameplay().ListHitPoints.front();
    EXPECT_FALSE(record.isHit);
    EXPECT_EQ(record.point, 0.0f);
    EXPECT_EQ(record.localPositionHole, engine::Vector3::Zero());
    EXPECT_EQ(r.Gameplay().tmpPointShoot->text, "Miss");
    EXPECT_EQ(r.Holes(), 0);
}

}  // namespace
