// Cutting shapes: holes come out of polygons however they line up, clipped triangles keep
// exactly the overlap, and edge meetings are found in reading order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/PolygonClip.h"

using namespace engine;

namespace {

constexpr double kPiExact = 3.14159265358979323846;

double TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return 0.5 * ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                  (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
}

std::vector<Vector2> Square(float x, float y, float side, bool clockwise = false) {
    std::vector<Vector2> square{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (clockwise) {
        std::reverse(square.begin(), square.end());
    }
    return square;
}

std::vector<Vector2> Circle(Vector2 center, float radius, int segments, bool clockwise = false) {
    std::vector<Vector2> circle;
    for (int i = 0; i < segments; ++i) {
        const double angle = 2.0 * kPiExact * i / segments * (clockwise ? -1.0 : 1.0);
        circle.push_back({center.x + radius * static_cast<float>(std::cos(angle)),
                          center.y + radius * static_cast<float>(std::sin(angle))});
    }
    return circle;
}

double LoopArea(const std::vector<Vector2>& loop) { return 0.5 * std::fabs(TwiceSignedArea(loop)); }

struct HoleCase {
    std::string name;
    std::vector<Vector2> outer;               // counter-clockwise
    std::vector<std::vector<Vector2>> holes;  // clockwise
};

std::vector<HoleCase> HoleCases() {
    std::vector<HoleCase> cases;
    cases.push_back({"one square hole", Square(0, 0, 100), {Square(30, 30, 40, true)}});
    // A row of vent holes at one height: each one's cut reaches the hole to its right, so cuts
    // land on points that earlier cuts already doubled.
    HoleCase vents{"a row of vent holes", {{0, 0}, {200, 0}, {200, 40}, {0, 40}}, {}};
    for (int i = 0; i < 8; ++i) {
        vents.holes.push_back(Square(10.0f + 24.0f * static_cast<float>(i), 10, 16, true));
    }
    cases.push_back(vents);
    // A grid, so that several holes share their rightmost x.
    HoleCase grid{"a grid of holes", Square(0, 0, 100), {}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            grid.holes.push_back(
                Square(8.0f + 23.0f * static_cast<float>(column), 8.0f + 23.0f * static_cast<float>(row), 15, true));
        }
    }
    cases.push_back(grid);
    // A trigger guard: a concave outline (a hook below a bar) around a round hole.
    cases.push_back({"a round hole in a concave outline",
                     {{0, 60}, {0, 40}, {20, 40}, {20, 0}, {80, 0}, {100, 20}, {100, 60}},
                     {Circle({55, 30}, 18, 40, true)}});
    // A thumbhole stock: a long wavy outline of many points with two holes.
    HoleCase stock{"a wavy outline of 600 points with two holes", {}, {}};
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i);
        stock.outer.push_back({x, 5.0f * std::sin(x * 0.2f)});
    }
    for (int i = 299; i >= 0; --i) {
        const float x = static_cast<float>(i);
        stock.outer.push_back({x, 60.0f + 5.0f * std::cos(x * 0.3f)});
    }
    stock.holes = {Circle({60, 30}, 15, 32, true), Square(150, 15, 30, true)};
    cases.push_back(stock);
    return cases;
}

TEST(PolygonClipTest, HolesAreCutOutOfTheTriangles) {
    for (const HoleCase& c : HoleCases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> triangles;
        ASSERT_TRUE(Triangulate(c.outer, c.holes, triangles));
        std::vector<Vector2> points = c.outer;
        double expected = LoopArea(c.outer);
        for (const std::vector<Vector2>& hole : c.holes) {
            points.insert(points.end(), hole.begin(), hole.end());
            expected -= LoopArea(hole);
        }
        double area = 0.0;
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const Vector2 a = points[triangles[i]];
            const Vector2 b = points[triangles[i + 1]];
            const Vector2 d = points[triangles[i + 2]];
            const double piece = TriangleArea(a, b, d);
            ASSERT_GT(piece, 0.0) << "triangle " << i / 3 << " is not counter-clockwise";
            area += piece;
            // Nothing is laid over a hole.
            const Vector2 middle = (a + b + d) / 3.0f;
            for (std::size_t h = 0; h < c.holes.size(); ++h) {
                ASSERT_FALSE(PointInPolygon(middle, c.holes[h])) << "triangle " << i / 3 << " in hole " << h;
            }
        }
        // Every triangle is inside and none overlaps another, so their sum is the area exactly.
        EXPECT_NEAR(area, expected, expected * 1e-9);
    }
}

TEST(PolygonClipTest, ClippedTrianglesKeepExactlyTheOverlap) {
    // A square split in two along a diagonal, cut by a diamond split along the other.
    const TriangleMesh square{Square(0, 0, 10), {0, 1, 2, 0, 2, 3}};
    const TriangleMesh diamond{{{5, -2}, {12, 5}, {5, 12}, {-2, 5}}, {0, 1, 2, 0, 2, 3}};
    // The square less its four corners, each a right triangle with legs of 3.
    const double octagon = 100.0 - 4 * 4.5;
    const TriangleMesh outside{{{20, 20}, {30, 20}, {25, 30}}, {0, 1, 2}};
    // Inside the square's lower triangle; written clockwise, turned on the way.
    const TriangleMesh inside{{{6, 2}, {8, 2}, {7, 4}}, {0, 2, 1}};
    struct Case {
        const char* name;
        const TriangleMesh& subject;
        const TriangleMesh& clip;
        double area;
    };
    const Case cases[] = {
        {"overlapping shapes", square, diamond, octagon},
        {"the same, the other way round", diamond, square, octagon},
        {"a subject wholly outside", outside, square, 0.0},
        {"a subject wholly inside", inside, square, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TriangleMesh clipped = PolygonClip(c.clip).Clip(c.subject);
        double area = 0.0;
        for (std::size_t i = 0; i + 2 < clipped.triangles.size(); i += 3) {
            const double piece =
                TriangleArea(clipped.positions[clipped.triangles[i]], clipped.positions[clipped.triangles[i + 1]],
                             clipped.positions[clipped.triangles[i + 2]]);
            EXPECT_GT(piece, 0.0);
            area += piece;
        }
        EXPECT_NEAR(area, c.area, 1e-4);
    }
    EXPECT_TRUE(PolygonClip(square).Clip(outside).positions.empty()) << "nothing is kept of a shape outside";
    const TriangleMesh whole = PolygonClip(square).Clip(inside);
    ASSERT_EQ(whole.triangles.size(), 3u) << "a shape inside stays one triangle";
    for (const Vector2 p : whole.positions) {
        EXPECT_TRUE(p == inside.positions[0] || p == inside.positions[1] || p == inside.positions[2])
            << "and keeps its corners exactly";
    }
}

TEST(PolygonClipTest, AnEdgeTwoTrianglesShareFromOneSideStillBoundsTheShape) {
    // A band from x 0 to 10 (two triangles) and, where a stroke doubles back, a third triangle
    // on the band's end edge from the same side: that edge is shared, yet nothing lies past it.
    const TriangleMesh folded{{{0, -1}, {10, -1}, {10, 1}, {0, 1}, {5, 0}}, {0, 1, 2, 0, 2, 3, 1, 2, 4}};
    // A small triangle over the end edge, clear of every other edge of the shape.
    const TriangleMesh over{{{9, -0.5f}, {11, -0.5f}, {10, 0.5f}}, {0, 1, 2}};
    const TriangleMesh clipped = PolygonClip(folded).Clip(over);
    ASSERT_FALSE(clipped.triangles.empty());
    for (const Vector2 p : clipped.positions) {
        EXPECT_LE(p.x, 10.0f) << "a piece reaches past the end of the band";
    }
}

TEST(PolygonClipTest, MeetingEdgesAreReportedInReadingOrder) {
    // A bow tie crosses itself once, between edges 0 and 2.
    const std::vector<Vector2> bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    const std::vector<Vector2> apart = Square(20, 0, 5);
    const std::vector<Vector2> touching = Square(25, 2, 3);  // its left edge lies on apart's right edge
    const std::vector<std::span<const Vector2>> loops{bowTie, apart, touching};
    const std::optional<EdgeMeeting> first = FindMeetingEdges(loops);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->loopA, 0u);
    EXPECT_EQ(first->edgeA, 0u);
    EXPECT_EQ(first->loopB, 0u);
    EXPECT_EQ(first->edgeB, 2u);

    const std::vector<std::span<const Vector2>> later{apart, touching};
    const std::optional<EdgeMeeting> touch = FindMeetingEdges(later);
    ASSERT_TRUE(touch.has_value());
    EXPECT_EQ(touch->loopA, 0u);
    EXPECT_EQ(touch->edgeA, 1u);
    EXPECT_EQ(touch->loopB, 1u);
    EXPECT_EQ(touch->edgeB, 0u) << "touching counts as meeting";

    const std::vector<Vector2> hole = Square(2, 2, 1);
    const std::vector<std::span<const Vector2>> simple{apart, hole};
    EXPECT_FALSE(FindMeetingEdges(simple).has_value());
}

}  // namespace
