// Cutting shapes apart, done once when a picture is loaded or composed and never per frame:
// polygons (holes included) into triangles, and triangles into the pieces of them that lie
// inside other triangles, which is how one layer of a sprite is clipped to another without a
// stencil — the renderer only ever draws coloured triangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Triangles as triples of indices into `positions`.
struct TriangleMesh {
    std::vector<Vector2> positions;
    std::vector<std::uint32_t> triangles;
};

// Two edges of closed loops that share a point; edges are numbered by their first point.
struct EdgeMeeting {
    std::size_t loopA = 0;
    std::size_t edgeA = 0;
    std::size_t loopB = 0;  // loopB >= loopA, and edgeB > edgeA within one loop
    std::size_t edgeB = 0;
};

// True when the segments ab and cd share any point, touching included.
[[nodiscard]] bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d);

// Even-odd test; a point on the edge may land either way.
[[nodiscard]] bool PointInPolygon(Vector2 p, std::span<const Vector2> polygon);

// Twice the signed area: above 0 for a counter-clockwise loop.
[[nodiscard]] double TwiceSignedArea(std::span<const Vector2> loop);

// The first pair of edges of `loops` (each a closed loop of points) that meet, neighbouring edges
// of one loop left out; none when every loop is simple and no two touch. Edges are swept in
// order of their left end, so long outlines cost little more than their sort.
[[nodiscard]] std::optional<EdgeMeeting> FindMeetingEdges(std::span<const std::span<const Vector2>> loops);

// Ear clipping of a simple counter-clockwise polygon with clockwise holes that lie strictly
// inside it and apart from each other; each hole is first joined to the outline by a cut to a
// vertex it can see, which makes one loop. The triangles, counter-clockwise, index the outer
// points followed by every hole's points in turn. False when no split was found.
[[nodiscard]] bool Triangulate(std::span<const Vector2> outer, std::span<const std::vector<Vector2>> holes,
                               std::vector<std::uint32_t>& triangles);

// A shape made ready for clipping others to it, once however many are clipped to it: its
// triangles, which of their edges are the shape's own edge (a diagonal inside it is shared by
// two triangles), and a grid to find them by.
class PolygonClip {
public:
    explicit PolygonClip(const TriangleMesh& shape);
    ~PolygonClip();
    PolygonClip(PolygonClip&&) noexcept;
    PolygonClip& operator=(PolygonClip&&) noexcept;

    // The pieces of the `subject` triangles that lie inside the shape, as counter-clockwise
    // triangles. A triangle no edge of the shape reaches is kept whole or left out; one that an
    // edge crosses is cut by every shape triangle it overlaps, both convex (Sutherland–Hodgman).
    // Where the shape's own triangles overlap (a stroke folding over itself at a sharp bend),
    // pieces cut there come out twice.
    [[nodiscard]] TriangleMesh Clip(const TriangleMesh& subject);

private:
    struct Prepared;
    std::unique_ptr<Prepared> prepared_;
};

}  // namespace engine
