// Shapes to triangles. A sprite is first built in its own units into a scratch mesh — one layer
// at a time: the shape's triangles, then their colours, then the outline — and only then mapped
// to the screen, so the flat and the projected paths share every step but the last.
#include "engine/Tessellator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr int kMinCircleSegments = 8;
constexpr int kMaxCircleSegments = 1024;
constexpr float kTwoPi = 2.0f * kPi;

[[nodiscard]] Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
[[nodiscard]] Vector2 Left(Vector2 d) { return {-d.y, d.x}; }

// Segments for an arc of `radius` turning by `sweep` radians so that no chord strays further than
// `tolerance` from it (both in the same units).
[[nodiscard]] int ArcSegments(float radius, float sweep, float tolerance) {
    if (!(radius > 0.0f) || !(sweep > 0.0f)) {
        return 1;
    }
    const double error = std::min(static_cast<double>(tolerance), static_cast<double>(radius));
    const double step = 2.0 * std::acos(1.0 - error / radius);
    const double share = static_cast<double>(sweep) / kTwoPi;
    const double wanted = std::ceil(static_cast<double>(sweep) / std::max(step, 1e-6));
    const double least = std::ceil(kMinCircleSegments * share);
    const double most = std::ceil(kMaxCircleSegments * share);
    return static_cast<int>(std::clamp(wanted, std::max(1.0, least), std::max(1.0, most)));
}

// The largest stretch of an affine map: how many pixels one unit can become.
[[nodiscard]] float MaxScale(const Affine2D& m) {
    const float sum = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    const float det = m.a * m.d - m.b * m.c;
    const float root = std::sqrt(std::max(0.0f, sum * sum - 4.0f * det * det));
    return std::sqrt(std::max(0.0f, 0.5f * (sum + root)));
}

// A vertex of a triangle being cut along a gradient, with its place `t` on the gradient's axis.
struct CutPoint {
    Vector2 p;
    float t = 0.0f;
};
using CutPolygon = std::array<CutPoint, 8>;  // a triangle cut twice has at most 5 corners

// Keeps the part of `in` on one side of t = limit (above it when `keepAbove`).
int ClipByT(const CutPolygon& in, int count, float limit, bool keepAbove, CutPolygon& out) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const CutPoint& a = in[static_cast<std::size_t>(i)];
        const CutPoint& b = in[static_cast<std::size_t>((i + 1) % count)];
        const bool aIn = keepAbove ? a.t >= limit : a.t <= limit;
        const bool bIn = keepAbove ? b.t >= limit : b.t <= limit;
        if (aIn) {
            out[static_cast<std::size_t>(written++)] = a;
        }
        if (aIn != bIn) {
            const float s = (limit - a.t) / (b.t - a.t);
            out[static_cast<std::size_t>(written++)] = {Vector2::Lerp(a.p, b.p, s), limit};
        }
    }
    return written;
}

// The working buffers, kept for the thread's life so that drawing stops allocating once warm.
struct Scratch {
    std::vector<DrawVertex> vertices;  // the sprite's mesh, in sprite units until mapped
    std::vector<std::uint32_t> indices;
    std::vector<Vector2> positions;  // one shape before it is coloured
    std::vector<std::uint32_t> shape;
    std::vector<Vector2> contour;  // one closed edge, for an outline
    std::vector<Color> slots;      // the palette slots as this draw resolves them
    std::vector<float> stopOffsets;
    std::vector<Color> stopColors;
    std::vector<float> knots;  // distinct stop offsets, where a gradient changes slope
};

thread_local Scratch gScratch;

// Appends the points of an arc from `from` to `to` radians, both ends included.
// Points are turned one step at a time rather than each computed with sin and cos: a big share
// of a sprite's cost otherwise, and in double precision the drift is far below a pixel.
void AppendArc(std::vector<Vector2>& out, Vector2 center, float radius, float from, float to, int segments) {
    const double step = (static_cast<double>(to) - from) / segments;
    const double stepCos = std::cos(step);
    const double stepSin = std::sin(step);
    double x = radius * std::cos(static_cast<double>(from));
    double y = radius * std::sin(static_cast<double>(from));
    for (int i = 0; i < segments; ++i) {
        out.push_back({center.x + static_cast<float>(x), center.y + static_cast<float>(y)});
        const double turnedX = x * stepCos - y * stepSin;
        y = x * stepSin + y * stepCos;
        x = turnedX;
    }
    // The end lands exactly where it should, so arcs that meet share their points.
    out.push_back({center.x + radius * std::cos(to), center.y + radius * std::sin(to)});
}

// Drops points that repeat their neighbour (where a rounded corner meets a corner of the same
// point), the closing one included, so every edge of the loop has a direction.
void DropRepeats(std::vector<Vector2>& loop, std::size_t from) {
    std::size_t kept = from;
    for (std::size_t i = from; i < loop.size(); ++i) {
        if (kept == from || Vector2::Distance(loop[i], loop[kept - 1]) > 1e-5f) {
            loop[kept++] = loop[i];
        }
    }
    loop.resize(kept);
    while (loop.size() > from + 1 && Vector2::Distance(loop.back(), loop[from]) <= 1e-5f) {
        loop.pop_back();
    }
}

// A rectangle's edge, counter-clockwise from its bottom-right corner.
void AppendRoundedRect(std::vector<Vector2>& out, const Rect& r, float radius, float tolerance) {
    const std::size_t from = out.size();
    if (radius <= 0.0f) {
        out.insert(out.end(),
                   {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}});
        return;
    }
    const int n = ArcSegments(radius, 0.5f * kPi, tolerance);
    const float left = r.x + radius;
    const float right = r.x + r.width - radius;
    const float bottom = r.y + radius;
    const float top = r.y + r.height - radius;
    AppendArc(out, {right, bottom}, radius, -0.5f * kPi, 0.0f, n);
    AppendArc(out, {right, top}, radius, 0.0f, 0.5f * kPi, n);
    AppendArc(out, {left, top}, radius, 0.5f * kPi, kPi, n);
    AppendArc(out, {left, bottom}, radius, kPi, 1.5f * kPi, n);
    DropRepeats(out, from);
}

void AppendCircle(std::vector<Vector2>& out, Vector2 center, float radius, float tolerance) {
    AppendArc(out, center, radius, 0.0f, kTwoPi, ArcSegments(radius, kTwoPi, tolerance));
    out.pop_back();  // the end is the start again
}

// Builds one sprite's mesh in the scratch buffers.
class MeshBuilder {
public:
    MeshBuilder(Scratch& scratch, float tolerance) : s_(scratch), tolerance_(tolerance) {
        s_.vertices.clear();
        s_.indices.clear();
    }

    void AddSprite(const VectorSprite& sprite, Color tint, const Palette* palette) {
        const auto& slots = sprite.Slots();
        s_.slots.resize(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Color* replaced = palette != nullptr ? palette->Find(slots[i].first) : nullptr;
            s_.slots[i] = replaced != nullptr ? *replaced : slots[i].second;
        }
        for (const SpriteLayer& layer : sprite.Layers()) {
            AddLayer(layer, tint);
        }
    }

    // The layer's shape alone, uncoloured, left in the scratch positions and shape.
    void BuildShape(const SpriteLayer& layer) {
        BeginShape();
        BuildFillShape(layer);
    }

    // A convex loop filled as a fan from `center`, in one colour.
    void AddConvex(const std::vector<Vector2>& loop, Vector2 center, Color color) {
        BeginShape();
        FanFrom(loop, center);
        EmitSolid(color);
    }

private:
    [[nodiscard]] Color Resolve(const PaintColor& paint) const {
        return paint.slot >= 0 ? s_.slots[static_cast<std::size_t>(paint.slot)] : paint.color;
    }

    void BeginShape() {
        s_.positions.clear();
        s_.shape.clear();
    }

    void AddLayer(const SpriteLayer& layer, Color tint) {
        tint.a *= layer.opacity;
        if (tint.a <= 0.0f) {
            return;
        }
        if (layer.fill.present) {
            BeginShape();
            BuildFillShape(layer);
            EmitFill(layer.fill, tint);
        }
        if (layer.outline.present) {
            BeginShape();
            BuildOutlineShape(layer);
            EmitSolid(Multiply(Resolve(layer.outline.color), tint));
        }
    }

    void FanFrom(const std::vector<Vector2>& loop, Vector2 center) {
        const auto base = static_cast<std::uint32_t>(s_.positions.size());
        s_.positions.push_back(center);
        s_.positions.insert(s_.positions.end(), loop.begin(), loop.end());
        const auto n = static_cast<std::uint32_t>(loop.size());
        for (std::uint32_t i = 0; i < n; ++i) {
            s_.shape.insert(s_.shape.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
        }
    }

    // Two arcs of the same angles joined by quads; the ring is closed when it goes all the way round.
    void BuildRing(const SpriteLayer& layer) {
        const float from = layer.fullRing ? 0.0f : layer.startAngle * kDegToRad;
        const float to = layer.fullRing ? kTwoPi : layer.endAngle * kDegToRad;
        const int n = ArcSegments(layer.radius, std::fabs(to - from), tolerance_);
        const auto base = static_cast<std::uint32_t>(s_.positions.size());
        AppendArc(s_.positions, layer.center, layer.radius, from, to, n);
        AppendArc(s_.positions, layer.center, layer.innerRadius, from, to, n);
        const auto inner = base + static_cast<std::uint32_t>(n + 1);
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
            s_.shape.insert(s_.shape.end(),
                            {base + i, base + i + 1, inner + i, inner + i, base + i + 1, inner + i + 1});
        }
    }

    void BuildFillShape(const SpriteLayer& layer) {
        switch (layer.kind) {
            case ShapeKind::Polygon:
            case ShapeKind::Mesh:
                // A polygon's triangles index its outline's points, then each hole's.
                s_.positions.assign(layer.points.begin(), layer.points.end());
                for (const std::vector<Vector2>& hole : layer.holes) {
                    s_.positions.insert(s_.positions.end(), hole.begin(), hole.end());
                }
                s_.shape.assign(layer.triangles.begin(), layer.triangles.end());
                break;
            case ShapeKind::Rect:
                s_.contour.clear();
                AppendRoundedRect(s_.contour, layer.rect, layer.cornerRadius, tolerance_);
                if (layer.cornerRadius > 0.0f) {
                    FanFrom(s_.contour, layer.rect.Center());
                } else {
                    s_.positions.assign(s_.contour.begin(), s_.contour.end());
                    s_.shape.assign({0, 1, 2, 0, 2, 3});
                }
                break;
            case ShapeKind::Circle:
                s_.contour.clear();
                AppendCircle(s_.contour, layer.center, layer.radius, tolerance_);
                FanFrom(s_.contour, layer.center);
                break;
            case ShapeKind::Ring:
                BuildRing(layer);
                break;
            case ShapeKind::Stroke:
                BuildStrip(layer.points.data(), layer.points.size(), layer.closed, 0.5f * layer.width, layer.cap);
                break;
        }
    }

    // The outline is a closed strip along each edge of the shape.
    void BuildOutlineShape(const SpriteLayer& layer) {
        const float half = 0.5f * layer.outline.width;
        s_.contour.clear();
        switch (layer.kind) {
            case ShapeKind::Polygon:
                for (const std::vector<Vector2>& hole : layer.holes) {
                    BuildStrip(hole.data(), hole.size(), true, half, StrokeCap::Butt);
                }
                s_.contour.assign(layer.points.begin(), layer.points.end());
                break;
            case ShapeKind::Rect:
                AppendRoundedRect(s_.contour, layer.rect, layer.cornerRadius, tolerance_);
                break;
            case ShapeKind::Circle:
                AppendCircle(s_.contour, layer.center, layer.radius, tolerance_);
                break;
            case ShapeKind::Ring:
                if (layer.fullRing) {
                    AppendCircle(s_.contour, layer.center, layer.radius, tolerance_);
                    BuildStrip(s_.contour.data(), s_.contour.size(), true, half, StrokeCap::Butt);
                    s_.contour.clear();
                    if (layer.innerRadius > 0.0f) {
                        AppendCircle(s_.contour, layer.center, layer.innerRadius, tolerance_);
                    }
                } else {
                    const float from = layer.startAngle * kDegToRad;
                    const float to = layer.endAngle * kDegToRad;
                    const int n = ArcSegments(layer.radius, std::fabs(to - from), tolerance_);
                    AppendArc(s_.contour, layer.center, layer.radius, from, to, n);
                    if (layer.innerRadius > 0.0f) {
                        AppendArc(s_.contour, layer.center, layer.innerRadius, to, from, n);
                    } else {
                        s_.contour.push_back(layer.center);
                    }
                    DropRepeats(s_.contour, 0);
                }
                break;
            case ShapeKind::Stroke:
            case ShapeKind::Mesh:
                break;  // strokes and clipped layers take no outline; the loader refuses one
        }
        if (s_.contour.size() >= 2) {
            BuildStrip(s_.contour.data(), s_.contour.size(), true, half, StrokeCap::Butt);
        }
    }

    // A band `half` wide on each side of a polyline, with mitred joins (cut at kMiterLimit).
    void BuildStrip(const Vector2* points, std::size_t count, bool closed, float half, StrokeCap cap) {
        if (count < 2) {
            return;
        }
        const auto base = static_cast<std::uint32_t>(s_.positions.size());
        for (std::size_t i = 0; i < count; ++i) {
            const bool hasPrev = closed || i > 0;
            const bool hasNext = closed || i + 1 < count;
            Vector2 p = points[i];
            const Vector2 toHere = hasPrev ? (p - points[(i + count - 1) % count]).Normalized() : Vector2{};
            const Vector2 onward = hasNext ? (points[(i + 1) % count] - p).Normalized() : Vector2{};
            Vector2 offset;
            if (hasPrev && hasNext) {
                const Vector2 n0 = Left(toHere);
                const Vector2 sum = n0 + Left(onward);
                const float length = sum.Length();
                if (length < 1e-4f) {
                    offset = n0 * half;  // the line doubles back on itself
                } else {
                    const Vector2 miter = sum / length;
                    const float cosine = Vector2::Dot(miter, n0);
                    offset = miter * (half * std::min(1.0f / std::max(cosine, 1e-6f), kMiterLimit));
                }
            } else {
                const Vector2 along = hasPrev ? toHere : onward;
                offset = Left(along) * half;
                if (cap == StrokeCap::Square) {
                    p += (hasPrev ? along : -along) * half;
                }
            }
            s_.positions.push_back(p + offset);
            s_.positions.push_back(p - offset);
        }
        const std::size_t segments = closed ? count : count - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const auto a = base + static_cast<std::uint32_t>(2 * i);
            const auto b = base + static_cast<std::uint32_t>(2 * ((i + 1) % count));
            s_.shape.insert(s_.shape.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
        if (!closed && cap == StrokeCap::Round) {
            AddCap(points[0], (points[0] - points[1]).Normalized(), half);
            AddCap(points[count - 1], (points[count - 1] - points[count - 2]).Normalized(), half);
        }
    }

    // A half disc at a line's end, bulging toward `outward`.
    void AddCap(Vector2 center, Vector2 outward, float half) {
        const float middle = std::atan2(outward.y, outward.x);
        const int n = ArcSegments(half, kPi, tolerance_);
        const auto base = static_cast<std::uint32_t>(s_.positions.size());
        s_.positions.push_back(center);
        AppendArc(s_.positions, center, half, middle - 0.5f * kPi, middle + 0.5f * kPi, n);
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
            s_.shape.insert(s_.shape.end(), {base, base + 1 + i, base + 2 + i});
        }
    }

    void EmitSolid(Color color) {
        const auto base = static_cast<std::uint32_t>(s_.vertices.size());
        for (const Vector2 p : s_.positions) {
            s_.vertices.push_back({p, color});
        }
        for (const std::uint32_t i : s_.shape) {
            s_.indices.push_back(base + i);
        }
    }

    void EmitFill(const SpriteFill& fill, Color tint) {
        if (!fill.gradient) {
            EmitSolid(Multiply(Resolve(fill.solid), tint));
            return;
        }
        s_.stopOffsets.clear();
        s_.stopColors.clear();
        s_.knots.clear();
        for (const GradientStop& stop : fill.stops) {
            s_.stopOffsets.push_back(stop.offset);
            s_.stopColors.push_back(Multiply(Resolve(stop.color), tint));
            if (s_.knots.empty() || s_.knots.back() != stop.offset) {
                s_.knots.push_back(stop.offset);
            }
        }
        const Vector2 axis = fill.to - fill.from;
        const float inverse = 1.0f / Vector2::Dot(axis, axis);
        // Colour is linear in t between two neighbouring stops, and t is linear across a
        // triangle, so a triangle cut at every stop it spans is coloured exactly by its corners.
        for (std::size_t i = 0; i + 2 < s_.shape.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                const Vector2 p = s_.positions[s_.shape[i + k]];
                triangle_[k] = {p, Vector2::Dot(p - fill.from, axis) * inverse};
            }
            EmitCutTriangle(triangle_);
        }
    }

    // The colour at `t` within the stretch of the gradient that holds `middle` (which tells the
    // two sides of a hard stop apart).
    [[nodiscard]] Color GradientAt(float t, float middle) const {
        const std::vector<float>& offsets = s_.stopOffsets;
        const std::vector<Color>& colors = s_.stopColors;
        if (middle <= offsets.front()) {
            return colors.front();
        }
        if (middle >= offsets.back()) {
            return colors.back();
        }
        std::size_t k = 0;
        while (k + 2 < offsets.size() && offsets[k + 1] <= middle) {
            ++k;
        }
        const float span = offsets[k + 1] - offsets[k];
        if (span <= 0.0f) {
            return colors[k + 1];
        }
        // Weighted from both ends so that a vertex on a stop gets that stop's colour exactly.
        const float s = Clamp01((t - offsets[k]) / span);
        const Color& a = colors[k];
        const Color& b = colors[k + 1];
        return {a.r * (1.0f - s) + b.r * s, a.g * (1.0f - s) + b.g * s, a.b * (1.0f - s) + b.b * s,
                a.a * (1.0f - s) + b.a * s};
    }

    void EmitCutTriangle(const CutPolygon& triangle) {
        const float low = std::min({triangle[0].t, triangle[1].t, triangle[2].t});
        const float high = std::max({triangle[0].t, triangle[1].t, triangle[2].t});
        const float margin = 1e-6f * std::max(1.0f, high - low);
        float from = low;
        std::size_t k = 0;
        while (k < s_.knots.size() && s_.knots[k] <= low + margin) {
            ++k;
        }
        bool more = true;
        while (more) {
            const bool cut = k < s_.knots.size() && s_.knots[k] < high - margin;
            const float to = cut ? s_.knots[k] : high;
            EmitSlab(triangle, from, to, from > low, cut);
            from = to;
            ++k;
            more = cut;
        }
    }

    // The part of `triangle` with t between `from` and `to`, clipped on the sides asked for.
    void EmitSlab(const CutPolygon& triangle, float from, float to, bool clipBelow, bool clipAbove) {
        const CutPolygon* piece = &triangle;
        int count = 3;
        if (clipBelow) {
            count = ClipByT(*piece, count, from, true, below_);
            piece = &below_;
        }
        if (clipAbove) {
            count = ClipByT(*piece, count, to, false, above_);
            piece = &above_;
        }
        if (count < 3) {
            return;
        }
        const float middle = 0.5f * (from + to);
        const auto base = static_cast<std::uint32_t>(s_.vertices.size());
        for (int i = 0; i < count; ++i) {
            const CutPoint& c = (*piece)[static_cast<std::size_t>(i)];
            s_.vertices.push_back({c.p, GradientAt(c.t, middle)});
        }
        for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(count); ++i) {
            s_.indices.insert(s_.indices.end(), {base, base + i, base + i + 1});
        }
    }

    Scratch& s_;
    float tolerance_;  // sprite units
    // A gradient triangle and its pieces; members so that they are not cleared per triangle.
    CutPolygon triangle_{};
    CutPolygon below_{};
    CutPolygon above_{};
};

[[nodiscard]] float ToleranceFor(float pixelsPerUnit) { return kCurveTolerancePixels / std::max(pixelsPerUnit, 1e-6f); }

struct ClipPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

[[nodiscard]] ClipPoint ToClip(const Matrix4x4& m, Vector2 p) {
    return {m.At(0, 0) * p.x + m.At(0, 1) * p.y + m.At(0, 3), m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 3),
            m.At(2, 0) * p.x + m.At(2, 1) * p.y + m.At(2, 3), m.At(3, 0) * p.x + m.At(3, 1) * p.y + m.At(3, 3)};
}

[[nodiscard]] Vector2 ToViewport(const ClipPoint& c, const Rect& viewport) {
    return {viewport.x + (c.x / c.w + 1.0f) * 0.5f * viewport.width,
            viewport.y + (c.y / c.w + 1.0f) * 0.5f * viewport.height};
}

// The screen map of the sprite's plane when `toClip` gives every point of `bounds` the same w (an
// orthographic view, or a plane square to a perspective camera): then it is affine, and the
// sprite can be drawn flat.
[[nodiscard]] std::optional<Affine2D> FlatMap(const Matrix4x4& m, const Rect& bounds, const Rect& viewport) {
    const float w = m.At(3, 0) * bounds.x + m.At(3, 1) * bounds.y + m.At(3, 3);
    // w changing by a millionth across the sprite moves no point by a hundredth of a pixel.
    constexpr float kFlat = 1e-6f;
    const float spread = std::fabs(m.At(3, 0)) * bounds.width + std::fabs(m.At(3, 1)) * bounds.height;
    if (!(w > 0.0f) || !(spread <= kFlat * w)) {
        return std::nullopt;
    }
    const float sx = 0.5f * viewport.width / w;
    const float sy = 0.5f * viewport.height / w;
    return Affine2D{m.At(0, 0) * sx,
                    m.At(1, 0) * sy,
                    m.At(0, 1) * sx,
                    m.At(1, 1) * sy,
                    viewport.x + (m.At(0, 3) / w + 1.0f) * 0.5f * viewport.width,
                    viewport.y + (m.At(1, 3) / w + 1.0f) * 0.5f * viewport.height};
}

}  // namespace

void DrawSprite(DrawList& out, const VectorSprite& sprite, const Affine2D& toScreen, Color tint,
                const Palette* palette) {
    if (tint.a <= 0.0f) {
        return;
    }
    Scratch& scratch = gScratch;
    MeshBuilder builder(scratch, ToleranceFor(MaxScale(toScreen)));
    builder.AddSprite(sprite, tint, palette);
    for (DrawVertex& v : scratch.vertices) {
        v.position = toScreen.Apply(v.position);
    }
    out.AddTriangles(scratch.vertices, scratch.indices);
}

bool DrawSpriteProjected(DrawList& out, const VectorSprite& sprite, const Matrix4x4& toClip, const Rect& viewport,
                         Color tint, const Palette* palette) {
    const Rect bounds = sprite.Bounds();
    const std::array<Vector2, 4> corners = {Vector2{bounds.x, bounds.y}, Vector2{bounds.x + bounds.width, bounds.y},
                                            Vector2{bounds.x, bounds.y + bounds.height},
                                            Vector2{bounds.x + bounds.width, bounds.y + bounds.height}};
    std::array<Vector2, 4> screen{};
    bool left = true;
    bool right = true;
    bool below = true;
    bool above = true;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ClipPoint c = ToClip(toClip, corners[i]);
        // Depth runs -w..w between the planes; in front of -w is behind the near plane.
        if (c.z < -c.w || c.w <= 0.0f) {
            return false;
        }
        left = left && c.x < -c.w;
        right = right && c.x > c.w;
        below = below && c.y < -c.w;
        above = above && c.y > c.w;
        screen[i] = ToViewport(c, viewport);
    }
    if (left || right || below || above || tint.a <= 0.0f) {
        return false;
    }
    if (out.KeepsSpritesWhole()) {
        if (const std::optional<Affine2D> flat = FlatMap(toClip, bounds, viewport)) {
            out.AddSprite({&sprite, palette, *flat, tint});
        } else {
            out.AddProjectedSprite({&sprite, palette, toClip, viewport, tint});
        }
        return true;
    }
    // Perspective shrinks the far side; the nearest edge decides how fine curves must be.
    const float width = std::max(bounds.width, 1e-6f);
    const float height = std::max(bounds.height, 1e-6f);
    const float pixelsPerUnit =
        std::max({Vector2::Distance(screen[0], screen[1]) / width, Vector2::Distance(screen[2], screen[3]) / width,
                  Vector2::Distance(screen[0], screen[2]) / height, Vector2::Distance(screen[1], screen[3]) / height});
    Scratch& scratch = gScratch;
    MeshBuilder builder(scratch, ToleranceFor(pixelsPerUnit));
    builder.AddSprite(sprite, tint, palette);
    for (DrawVertex& v : scratch.vertices) {
        v.position = ToViewport(ToClip(toClip, v.position), viewport);
    }
    out.AddTriangles(scratch.vertices, scratch.indices);
    return true;
}

void TessellateShape(const SpriteLayer& layer, float tolerance, std::vector<Vector2>& positions,
                     std::vector<std::uint32_t>& triangles) {
    // Scratch of its own: this runs while sprites load, never inside a draw.
    Scratch scratch;
    MeshBuilder builder(scratch, tolerance);
    builder.BuildShape(layer);
    positions = std::move(scratch.positions);
    triangles = std::move(scratch.shape);
}

void AppendRoundedRectOutline(std::vector<Vector2>& out, const Rect& rect, float radius, float tolerance) {
    AppendRoundedRect(out, rect, std::clamp(radius, 0.0f, 0.5f * std::min(rect.width, rect.height)), tolerance);
}

void FillRect(DrawList& out, Rect rect, Color color) {
    FillQuad(out, {rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height},
             {rect.x, rect.y + rect.height}, color);
}

void FillQuad(DrawList& out, Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    const std::uint32_t base = out.VertexCount();
    out.AddVertex({a, color});
    out.AddVertex({b, color});
    out.AddVertex({c, color});
    out.AddVertex({d, color});
    out.AddTriangle(base, base + 1, base + 2);
    out.AddTriangle(base, base + 2, base + 3);
}

void FillRoundedRect(DrawList& out, Rect rect, float radius, Color color) {
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(rect.width, rect.height));
    if (radius <= 0.0f) {
        FillRect(out, rect, color);
        return;
    }
    Scratch& scratch = gScratch;
    MeshBuilder builder(scratch, kCurveTolerancePixels);
    scratch.contour.clear();
    AppendRoundedRect(scratch.contour, rect, radius, kCurveTolerancePixels);
    builder.AddConvex(scratch.contour, rect.Center(), color);
    out.AddTriangles(scratch.vertices, scratch.indices);
}

void FillCircle(DrawList& out, Vector2 center, float radius, Color color) {
    if (color.a <= 0.0f || radius <= 0.0f) {
        return;
    }
    Scratch& scratch = gScratch;
    MeshBuilder builder(scratch, kCurveTolerancePixels);
    scratch.contour.clear();
    AppendCircle(scratch.contour, center, radius, kCurveTolerancePixels);
    builder.AddConvex(scratch.contour, center, color);
    out.AddTriangles(scratch.vertices, scratch.indices);
}

void StrokeRect(DrawList& out, Rect rect, float width, Color color) {
    if (color.a <= 0.0f || width <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    if (2.0f * width >= std::min(rect.width, rect.height)) {
        FillRect(out, rect, color);
        return;
    }
    const float right = rect.x + rect.width;
    const float top = rect.y + rect.height;
    // Bottom and top bars span the width; the sides fit between them, so nothing is drawn twice.
    FillRect(out, {rect.x, rect.y, rect.width, width}, color);
    FillRect(out, {rect.x, top - width, rect.width, width}, color);
    FillRect(out, {rect.x, rect.y + width, width, rect.height - 2 * width}, color);
    FillRect(out, {right - width, rect.y + width, width, rect.height - 2 * width}, color);
}

}  // namespace engine
