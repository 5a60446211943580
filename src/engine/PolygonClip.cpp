// Triangulation and clipping. Everything is worked in double precision from the float points, so
// that the tests of which side of a line a point lies on are exact for the coordinates sprites
// use; only the points that cuts make are rounded, once, back to floats.
#include "engine/PolygonClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <tuple>

namespace engine {

namespace {

double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

double CrossOf(Vector2 u, Vector2 v) { return static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x; }

// Whether direction `d` leaves the corner `p` (between `prev` and `next` of a counter-clockwise
// loop) into the loop's inside.
bool OpensToward(Vector2 prev, Vector2 p, Vector2 next, Vector2 d) {
    const Vector2 u = next - p;
    const Vector2 v = prev - p;
    if (CrossOf(u, v) > 0.0) {
        return CrossOf(u, d) > 0.0 && CrossOf(d, v) > 0.0;
    }
    return !(CrossOf(v, d) >= 0.0 && CrossOf(d, u) >= 0.0);
}

// One loop of point indices, cut into ears. Removal is by a linked ring, and the search goes on
// from the last ear instead of starting over, so a polygon of n points costs about n² point tests
// at worst; only reflex corners can lie inside an ear, so only they are tested.
class EarClipper {
public:
    EarClipper(const std::vector<Vector2>& points, const std::vector<std::uint32_t>& ring)
        : points_(points), ring_(ring), prev_(ring.size()), next_(ring.size()), reflex_(ring.size()) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            prev_[i] = (i + n - 1) % n;
            next_[i] = (i + 1) % n;
        }
        for (std::size_t i = 0; i < n; ++i) {
            UpdateReflex(i);
        }
    }

    bool Run(std::vector<std::uint32_t>& out) {
        std::size_t remaining = ring_.size();
        if (remaining < 3) {
            return false;
        }
        std::size_t node = 0;
        std::size_t misses = 0;
        while (remaining > 3) {
            const std::size_t a = prev_[node];
            const std::size_t c = next_[node];
            if (IsEar(a, node, c)) {
                out.insert(out.end(), {ring_[a], ring_[node], ring_[c]});
                Unlink(node);
                --remaining;
                node = c;
                misses = 0;
                continue;
            }
            node = next_[node];
            if (++misses < remaining) {
                continue;
            }
            // A whole round without an ear: only flat corners are left where none is, and dropping
            // one loses no area.
            bool dropped = false;
            for (std::size_t t = 0; t < remaining && !dropped; ++t, node = next_[node]) {
                if (Cross(At(prev_[node]), At(node), At(next_[node])) == 0.0) {
                    const std::size_t after = next_[node];
                    Unlink(node);
                    --remaining;
                    node = after;
                    dropped = true;
                }
            }
            if (!dropped) {
                return false;
            }
            misses = 0;
        }
        if (Cross(At(prev_[node]), At(node), At(next_[node])) > 0.0) {
            out.insert(out.end(), {ring_[prev_[node]], ring_[node], ring_[next_[node]]});
        }
        return true;
    }

private:
    [[nodiscard]] Vector2 At(std::size_t node) const { return points_[ring_[node]]; }

    void UpdateReflex(std::size_t node) { reflex_[node] = Cross(At(prev_[node]), At(node), At(next_[node])) <= 0.0; }

    void Unlink(std::size_t node) {
        const std::size_t a = prev_[node];
        const std::size_t c = next_[node];
        next_[a] = c;
        prev_[c] = a;
        UpdateReflex(a);
        UpdateReflex(c);
    }

    [[nodiscard]] bool IsEar(std::size_t ia, std::size_t ib, std::size_t ic) const {
        const Vector2 a = At(ia);
        const Vector2 b = At(ib);
        const Vector2 c = At(ic);
        if (Cross(a, b, c) <= 0.0) {
            return false;  // reflex or flat: not an ear tip
        }
        const float minX = std::min({a.x, b.x, c.x});
        const float maxX = std::max({a.x, b.x, c.x});
        const float minY = std::min({a.y, b.y, c.y});
        const float maxY = std::max({a.y, b.y, c.y});
        for (std::size_t k = next_[ic]; k != ia; k = next_[k]) {
            if (!reflex_[k]) {
                continue;
            }
            const Vector2 p = At(k);
            if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) {
                continue;
            }
            // Where a hole is joined to the outline its two ends appear twice; a copy sitting on
            // a corner of the ear is that corner, not a point inside.
            if (p == a || p == b || p == c) {
                continue;
            }
            if (InTriangle(p, a, b, c)) {
                return false;
            }
        }
        return true;
    }

    const std::vector<Vector2>& points_;
    const std::vector<std::uint32_t>& ring_;
    std::vector<std::size_t> prev_;
    std::vector<std::size_t> next_;
    std::vector<bool> reflex_;
};

// Joins the hole of `count` points from `first` to the loop `ring`: from the hole's rightmost
// point a cut goes to the nearest loop vertex to its right that it can see, and the loop runs
// out along the cut, round the hole and back. Holes are joined rightmost first, so nothing of a
// hole still to come lies to the right of the point a cut starts from.
bool JoinHole(const std::vector<Vector2>& points, std::vector<std::uint32_t>& ring, std::uint32_t first,
              std::uint32_t count) {
    std::uint32_t m = first;
    for (std::uint32_t i = first; i < first + count; ++i) {
        if (points[i].x > points[m].x || (points[i].x == points[m].x && points[i].y > points[m].y)) {
            m = i;
        }
    }
    const Vector2 from = points[m];
    std::vector<std::pair<double, std::size_t>> candidates;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Vector2 q = points[ring[k]];
        if (q.x > from.x) {
            const double dx = static_cast<double>(q.x) - from.x;
            const double dy = static_cast<double>(q.y) - from.y;
            candidates.emplace_back(dx * dx + dy * dy, k);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    const std::size_t n = ring.size();
    for (const auto& [distance, k] : candidates) {
        const Vector2 to = points[ring[k]];
        bool seen = true;
        for (std::size_t e = 0; e < n && seen; ++e) {
            const Vector2 a = points[ring[e]];
            const Vector2 b = points[ring[(e + 1) % n]];
            if (a != to && b != to && SegmentsMeet(from, to, a, b)) {
                seen = false;
            }
        }
        if (!seen) {
            continue;
        }
        // A vertex an earlier cut reached is in the loop twice; the cut belongs to the copy whose
        // corner opens toward it.
        std::size_t at = k;
        for (std::size_t j = 0; j < n; ++j) {
            if (points[ring[j]] == to &&
                OpensToward(points[ring[(j + n - 1) % n]], to, points[ring[(j + 1) % n]], from - to)) {
                at = j;
                break;
            }
        }
        std::vector<std::uint32_t> detour;
        detour.reserve(count + 2);
        for (std::uint32_t t = 0; t <= count; ++t) {
            detour.push_back(first + (m - first + t) % count);
        }
        detour.push_back(ring[at]);
        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(at + 1), detour.begin(), detour.end());
        return true;
    }
    return false;
}

struct Point {
    double x = 0.0;
    double y = 0.0;
};

double Side(Point p, Point q, Point a) { return (q.x - p.x) * (a.y - p.y) - (q.y - p.y) * (a.x - p.x); }

// At most 3 corners and one more per cut.
using Piece = std::array<Point, 8>;

// Keeps the part of the convex `in` on the left of the line from p to q.
int KeepLeftOf(const Piece& in, int count, Point p, Point q, Piece& out) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const Point a = in[static_cast<std::size_t>(i)];
        const Point b = in[static_cast<std::size_t>((i + 1) % count)];
        const double sa = Side(p, q, a);
        const double sb = Side(p, q, b);
        if (sa >= 0.0) {
            out[static_cast<std::size_t>(written++)] = a;
        }
        if ((sa > 0.0 && sb < 0.0) || (sa < 0.0 && sb > 0.0)) {
            const double s = sa / (sa - sb);
            out[static_cast<std::size_t>(written++)] = {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s};
        }
    }
    return written;
}

struct ClipTriangle {
    std::array<Point, 3> corners;  // counter-clockwise
    // Whether the edge from corner k to the next is on the shape's edge, not shared with another
    // triangle of it.
    std::array<bool, 3> outer{true, true, true};
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

// The triangle of `mesh` at index `i`, turned counter-clockwise; false when it has no area.
bool ReadTriangle(const TriangleMesh& mesh, std::size_t i, ClipTriangle& out) {
    for (std::size_t k = 0; k < 3; ++k) {
        const Vector2 p = mesh.positions[mesh.triangles[i + k]];
        out.corners[k] = {p.x, p.y};
    }
    const double area = Side(out.corners[0], out.corners[1], out.corners[2]);
    if (area == 0.0 || !std::isfinite(area)) {
        return false;
    }
    if (area < 0.0) {
        std::swap(out.corners[1], out.corners[2]);
    }
    out.minX = std::min({out.corners[0].x, out.corners[1].x, out.corners[2].x});
    out.maxX = std::max({out.corners[0].x, out.corners[1].x, out.corners[2].x});
    out.minY = std::min({out.corners[0].y, out.corners[1].y, out.corners[2].y});
    out.maxY = std::max({out.corners[0].y, out.corners[1].y, out.corners[2].y});
    return true;
}

// Marks the edges that are not the shape's own edge: a diagonal inside it is met by two
// triangles, once from each side (counter-clockwise triangles run along it in opposite
// directions), as are the cuts that join a polygon's holes to its outline. Two triangles on
// the same side of an edge (where a stroke doubles back) leave it an edge of the shape. Edges
// are matched by their end points, so pieces that only nearly share one count it as an edge of
// the shape, which costs a cut that was not needed and nothing else.
void MarkOuterEdges(std::vector<ClipTriangle>& triangles) {
    struct EdgeKey {
        std::array<double, 4> ends;  // the lower end first
        std::uint32_t triangle;
        std::uint8_t edge;
        bool upward;  // whether the triangle runs from the lower end to the higher
    };
    std::vector<EdgeKey> keys;
    keys.reserve(3 * triangles.size());
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
        for (std::uint8_t k = 0; k < 3; ++k) {
            Point a = triangles[t].corners[k];
            Point b = triangles[t].corners[(k + 1) % 3];
            const bool upward = std::tie(a.x, a.y) < std::tie(b.x, b.y);
            if (!upward) {
                std::swap(a, b);
            }
            keys.push_back({{a.x, a.y, b.x, b.y}, t, k, upward});
        }
    }
    std::sort(keys.begin(), keys.end(), [](const EdgeKey& a, const EdgeKey& b) { return a.ends < b.ends; });
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j].ends == keys[i].ends) {
            ++j;
        }
        if (j - i == 2 && keys[i].upward != keys[i + 1].upward) {
            triangles[keys[i].triangle].outer[keys[i].edge] = false;
            triangles[keys[i + 1].triangle].outer[keys[i + 1].edge] = false;
        }
        i = j;
    }
}

Vector2 ToVector(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

bool Inside(Point p, const ClipTriangle& t) {
    return Side(t.corners[0], t.corners[1], p) >= 0.0 && Side(t.corners[1], t.corners[2], p) >= 0.0 &&
           Side(t.corners[2], t.corners[0], p) >= 0.0;
}

// Whether the segment ab touches the triangle anywhere, its inside or its edge.
bool SegmentMeetsTriangle(Point a, Point b, const ClipTriangle& t) {
    if (Inside(a, t) || Inside(b, t)) {
        return true;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (SegmentsMeet(ToVector(a), ToVector(b), ToVector(t.corners[k]), ToVector(t.corners[(k + 1) % 3]))) {
            return true;
        }
    }
    return false;
}

bool Overlap(const ClipTriangle& a, const ClipTriangle& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The clip triangles filed by the cells of a grid over their bounds, so that a subject triangle
// is only cut by the few it can overlap.
class TriangleGrid {
public:
    explicit TriangleGrid(const std::vector<ClipTriangle>& triangles) : triangles_(triangles) {
        minX_ = minY_ = 1e300;
        double maxX = -1e300;
        double maxY = -1e300;
        for (const ClipTriangle& t : triangles) {
            minX_ = std::min(minX_, t.minX);
            minY_ = std::min(minY_, t.minY);
            maxX = std::max(maxX, t.maxX);
            maxY = std::max(maxY, t.maxY);
        }
        maxX_ = maxX;
        maxY_ = maxY;
        side_ = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(triangles.size())))), 1, 128);
        cellWidth_ = std::max((maxX - minX_) / side_, 1e-30);
        cellHeight_ = std::max((maxY - minY_) / side_, 1e-30);
        // Counted first, then filed, so the grid is two flat arrays.
        std::vector<std::uint32_t> counts(static_cast<std::size_t>(side_ * side_) + 1, 0);
        ForCells(triangles, [&](std::size_t cell, std::uint32_t) { ++counts[cell + 1]; });
        std::partial_sum(counts.begin(), counts.end(), counts.begin());
        starts_ = counts;
        entries_.resize(counts.back());
        ForCells(triangles, [&](std::size_t cell, std::uint32_t t) { entries_[counts[cell]++] = t; });
        stamps_.assign(triangles.size(), 0);
    }

    [[nodiscard]] double Extent() const { return std::max(maxX_ - minX_, maxY_ - minY_); }

    // Calls `visit` once for every clip triangle whose bounds meet `t`'s.
    template <typename Visit>
    void ForEachNear(const ClipTriangle& t, Visit&& visit) {
        if (t.maxX < minX_ || t.minX > maxX_ || t.maxY < minY_ || t.minY > maxY_) {
            return;
        }
        ++stamp_;
        const auto [x0, x1, y0, y1] = CellRange(t);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t cell = CellIndex(x, y);
                for (std::uint32_t e = starts_[cell]; e < starts_[cell + 1]; ++e) {
                    const std::uint32_t index = entries_[e];
                    if (stamps_[index] != stamp_ && Overlap(t, triangles_[index])) {
                        stamps_[index] = stamp_;
                        visit(triangles_[index]);
                    }
                }
            }
        }
    }

private:
    [[nodiscard]] std::size_t CellIndex(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(side_) + static_cast<std::size_t>(x);
    }

    [[nodiscard]] int CellOf(double v, double origin, double size) const {
        return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0, side_ - 1);
    }

    [[nodiscard]] std::tuple<int, int, int, int> CellRange(const ClipTriangle& t) const {
        return {CellOf(t.minX, minX_, cellWidth_), CellOf(t.maxX, minX_, cellWidth_),
                CellOf(t.minY, minY_, cellHeight_), CellOf(t.maxY, minY_, cellHeight_)};
    }

    template <typename File>
    void ForCells(const std::vector<ClipTriangle>& triangles, File&& file) const {
        for (std::uint32_t i = 0; i < triangles.size(); ++i) {
            const auto [x0, x1, y0, y1] = CellRange(triangles[i]);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    file(CellIndex(x, y), i);
                }
            }
        }
    }

    const std::vector<ClipTriangle>& triangles_;
    double minX_ = 0.0;
    double minY_ = 0.0;
    double maxX_ = 0.0;
    double maxY_ = 0.0;
    int side_ = 1;  // cells along each axis
    double cellWidth_ = 1.0;
    double cellHeight_ = 1.0;
    std::vector<std::uint32_t> starts_;   // per cell, into entries_; one more at the end
    std::vector<std::uint32_t> entries_;  // clip triangle indices
    std::vector<std::uint32_t> stamps_;   // per clip triangle, the last query that met it
    std::uint32_t stamp_ = 0;
};

}  // namespace

bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) || (d3 == 0 && OnSegment(c, a, b)) ||
           (d4 == 0 && OnSegment(d, a, b));
}

bool PointInPolygon(Vector2 p, std::span<const Vector2> polygon) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (p.x < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

double TwiceSignedArea(std::span<const Vector2> loop) {
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Vector2 a = loop[i];
        const Vector2 b = loop[(i + 1) % loop.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice;
}

std::optional<EdgeMeeting> FindMeetingEdges(std::span<const std::span<const Vector2>> loops) {
    struct Edge {
        float minX;
        float maxX;
        float minY;
        float maxY;
        std::size_t loop;
        std::size_t index;
    };
    std::vector<Edge> edges;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const std::span<const Vector2> loop = loops[l];
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Vector2 a = loop[i];
            const Vector2 b = loop[(i + 1) % loop.size()];
            edges.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), l, i});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.minX < b.minX; });
    std::optional<EdgeMeeting> first;
    const auto point = [&](std::size_t loop, std::size_t i) { return loops[loop][i % loops[loop].size()]; };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        for (std::size_t j = i + 1; j < edges.size() && edges[j].minX <= e.maxX; ++j) {
            const Edge& f = edges[j];
            if (f.minY > e.maxY || e.minY > f.maxY) {
                continue;
            }
            if (e.loop == f.loop) {
                const std::size_t n = loops[e.loop].size();
                const std::size_t gap = e.index > f.index ? e.index - f.index : f.index - e.index;
                if (gap == 1 || gap == n - 1) {
                    continue;  // neighbours share their corner
                }
            }
            if (!SegmentsMeet(point(e.loop, e.index), point(e.loop, e.index + 1), point(f.loop, f.index),
                              point(f.loop, f.index + 1))) {
                continue;
            }
            EdgeMeeting found{e.loop, e.index, f.loop, f.index};
            if (std::tie(f.loop, f.index) < std::tie(e.loop, e.index)) {
                found = {f.loop, f.index, e.loop, e.index};
            }
            // The first pair in reading order, whatever order the sweep met them in.
            if (!first || std::tie(found.loopA, found.edgeA, found.loopB, found.edgeB) <
                              std::tie(first->loopA, first->edgeA, first->loopB, first->edgeB)) {
                first = found;
            }
        }
    }
    return first;
}

bool Triangulate(std::span<const Vector2> outer, std::span<const std::vector<Vector2>> holes,
                 std::vector<std::uint32_t>& triangles) {
    triangles.clear();
    std::vector<Vector2> points(outer.begin(), outer.end());
    std::vector<std::uint32_t> firsts;
    for (const std::vector<Vector2>& hole : holes) {
        firsts.push_back(static_cast<std::uint32_t>(points.size()));
        points.insert(points.end(), hole.begin(), hole.end());
    }
    std::vector<std::uint32_t> ring(outer.size());
    std::iota(ring.begin(), ring.end(), 0u);
    std::vector<std::size_t> order(holes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto rightmost = [&](std::size_t h) {
        float x = holes[h].front().x;
        for (const Vector2 p : holes[h]) {
            x = std::max(x, p.x);
        }
        return x;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rightmost(a) > rightmost(b); });
    for (const std::size_t h : order) {
        if (!JoinHole(points, ring, firsts[h], static_cast<std::uint32_t>(holes[h].size()))) {
            return false;
        }
    }
    triangles.reserve(3 * (ring.size() - 2));
    return EarClipper(points, ring).Run(triangles);
}

struct PolygonClip::Prepared {
    std::vector<ClipTriangle> triangles;
    std::optional<TriangleGrid> grid;  // over `triangles`; none when the shape has no area
};

PolygonClip::PolygonClip(const TriangleMesh& shape) : prepared_(std::make_unique<Prepared>()) {
    std::vector<ClipTriangle>& triangles = prepared_->triangles;
    triangles.reserve(shape.triangles.size() / 3);
    for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
        ClipTriangle t;
        if (ReadTriangle(shape, i, t)) {
            triangles.push_back(t);
        }
    }
    if (!triangles.empty()) {
        MarkOuterEdges(triangles);
        prepared_->grid.emplace(triangles);
    }
}

PolygonClip::~PolygonClip() = default;
PolygonClip::PolygonClip(PolygonClip&&) noexcept = default;
PolygonClip& PolygonClip::operator=(PolygonClip&&) noexcept = default;

TriangleMesh PolygonClip::Clip(const TriangleMesh& subject) {
    TriangleMesh out;
    if (!prepared_->grid) {
        return out;
    }
    TriangleGrid& grid = *prepared_->grid;
    // Triangles thinner than this share of the clip shape's size are rounding, not picture: a
    // fiftieth of a pixel with the shape 2000 pixels across, and thick enough to keep their
    // turn when their corners are moved in float.
    const double leastHeight = 1e-5 * grid.Extent();
    Piece piece{};
    Piece scratch{};
    std::vector<const ClipTriangle*> nearby;
    for (std::size_t i = 0; i + 2 < subject.triangles.size(); i += 3) {
        ClipTriangle s;
        if (!ReadTriangle(subject, i, s)) {
            continue;
        }
        nearby.clear();
        grid.ForEachNear(s, [&](const ClipTriangle& c) { nearby.push_back(&c); });
        // Where no edge of the shape reaches the triangle, it lies wholly inside the shape or
        // wholly outside: kept whole or left out, instead of cut along every diagonal it spans.
        bool crossed = false;
        for (std::size_t n = 0; n < nearby.size() && !crossed; ++n) {
            const ClipTriangle& c = *nearby[n];
            for (std::size_t k = 0; k < 3 && !crossed; ++k) {
                const Point a = c.corners[k];
                const Point b = c.corners[(k + 1) % 3];
                crossed = c.outer[k] && std::max(a.x, b.x) >= s.minX && std::min(a.x, b.x) <= s.maxX &&
                          std::max(a.y, b.y) >= s.minY && std::min(a.y, b.y) <= s.maxY && SegmentMeetsTriangle(a, b, s);
            }
        }
        if (!crossed) {
            const Point middle{(s.corners[0].x + s.corners[1].x + s.corners[2].x) / 3.0,
                               (s.corners[0].y + s.corners[1].y + s.corners[2].y) / 3.0};
            const bool inside =
                std::any_of(nearby.begin(), nearby.end(), [&](const ClipTriangle* c) { return Inside(middle, *c); });
            if (inside) {
                const auto base = static_cast<std::uint32_t>(out.positions.size());
                for (const Point p : s.corners) {
                    out.positions.push_back(ToVector(p));
                }
                out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2});
            }
            continue;
        }
        for (const ClipTriangle* clipping : nearby) {
            const ClipTriangle& c = *clipping;
            int count = 3;
            std::copy(s.corners.begin(), s.corners.end(), piece.begin());
            for (std::size_t k = 0; k < 3 && count >= 3; ++k) {
                count = KeepLeftOf(piece, count, c.corners[k], c.corners[(k + 1) % 3], scratch);
                piece = scratch;
            }
            if (count < 3) {
                continue;
            }
            // Rounded to floats first, so that every triangle kept has an area as it is drawn.
            const auto base = static_cast<std::uint32_t>(out.positions.size());
            for (int k = 0; k < count; ++k) {
                const Point p = piece[static_cast<std::size_t>(k)];
                out.positions.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
            }
            const std::size_t before = out.triangles.size();
            for (std::uint32_t k = 1; k + 1 < static_cast<std::uint32_t>(count); ++k) {
                const Vector2 a = out.positions[base];
                const Vector2 b = out.positions[base + k];
                const Vector2 d = out.positions[base + k + 1];
                const double longest =
                    std::max({Vector2::Distance(a, b), Vector2::Distance(b, d), Vector2::Distance(d, a)});
                if (Cross(a, b, d) > leastHeight * longest) {
                    out.triangles.insert(out.triangles.end(), {base, base + k, base + k + 1});
                }
            }
            if (out.triangles.size() == before) {
                out.positions.resize(base);
            }
        }
    }
    return out;
}

}  // namespace engine
