// Vector, quaternion and matrix arithmetic.
#include "engine/Math.h"

namespace engine {

// Builds the rotations and matrices that place, turn and project things, and takes them apart
// again. Rotations start as quaternions from an axis, Euler angles or a look direction; TRS turns
// one into a matrix together with a position and scale, and the projection matrices carry camera
// space on to clip space. Products apply their right-hand side first, in quaternions and matrices
// alike. Inputs too short to normalise fall back to a zero vector or the identity, so lengths near
// zero are not divided by.
float WrapAngle(float degrees) {
    // fmod keeps the sign of its input and lands strictly between -360 and 360, so one correction
    // below is enough: 270 becomes -90, and -180 becomes 180 because the lower end is excluded.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) {
        a -= 360.0f;
    } else if (a <= -180.0f) {
        a += 360.0f;
    }
    return a;
}

Vector2 Vector2::Normalized() const {
    const float len = Length();
    // A length of kEpsilon or less yields the zero vector, which callers can test for, instead of
    // infinities or NaN.
    return len > kEpsilon ? *this / len : Vector2{};
}

Vector3 Vector3::Normalized() const {
    const float len = Length();
    return len > kEpsilon ? *this / len : Vector3{};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    // A quaternion stores half the angle because rotating a vector applies it twice. 90 degrees
    // about Up gives (0, 0.7071, 0, 0.7071).
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    // z first, then x, then y: q = qy * qx * qz.
    const Quaternion qx = AngleAxis(degrees.x, Vector3::Right());
    const Quaternion qy = AngleAxis(degrees.y, Vector3::Up());
    const Quaternion qz = AngleAxis(degrees.z, Vector3::Forward());
    // The rightmost factor acts first. EulerAngles takes its formulas from this same order, so the
    // two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    // Normalized returned zero for a forward without length; there is no direction to face.
    if (f.SqrLength() < kEpsilon) {
        return Identity();
    }
    // The length of this cross product is the sine of the angle between up and forward for unit
    // inputs, so it shrinks to nothing as the two line up.
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrLength() < kEpsilon) {
        // Looking straight along `up`: any right vector perpendicular to forward will do.
        r = Vector3::Cross(std::abs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f);
        // The second cross turns the helper's perpendicular back toward the helper itself. For f =
        // (0, 1, 0) the first gives (0, 0, 1) and this one (1, 0, 0), so looking straight up keeps
        // +x as right.
        r = Vector3::Cross(f, r);
    }
    r = r.Normalized();
    // Already unit length, since f and r are unit vectors at right angles.
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Each branch makes s four times one quaternion component and divides by it. Choosing by the
    // trace, then by the largest diagonal entry, keeps s at about 2 or more, so the division stays
    // accurate. A half turn about y has the diagonal (-1, 1, -1): the trace is -1, m11 wins, s is
    // 4 and y comes out as 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one side makes the blend take the shorter way
    // round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations would divide by a sine close to zero below. A straight blend is
    // indistinguishable at this distance, under about 4 degrees of rotation.
    if (d > 0.9995f) {
        return Lerp(a, b, t);
    }
    const float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    // The weights move along the arc at constant speed: t = 0 gives 1 and 0, and t = 0.5 gives
    // both sides the same weight.
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    if (Dot(a, b) < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // A straight blend cuts inside the unit sphere, so the result has to be brought back to length
    // 1.
    return Quaternion{engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t), engine::Lerp(a.z, b.z, t),
                      engine::Lerp(a.w, b.w, t)}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap stops rounding from pushing acos
    // past 1 into NaN.
    const float d = std::min(std::abs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling; results run from 0 to
    // 180.
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quaternion Quaternion::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    // Falls back to the identity, not to zeros, so the result is still a usable rotation.
    return len > kEpsilon ? Quaternion{x / len, y / len, z / len, w / len} : Identity();
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // These are entries of the rotation matrix for qy * qx * qz. There m12 is -sin(x), m02 and m22
    // are sin(y) and cos(y) times cos(x), and m10 and m11 are sin(z) and cos(z) times cos(x).
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    // asin reaches only -90 to 90, so a steeper pitch returns as an equal rotation in other
    // numbers: Euler(100, 0, 0) reads back as about (80, 180, 180).
    float ex = std::asin(sx);
    float ey = 0.0f;
    float ez = 0.0f;
    // Within about a quarter degree of straight up or down, cos(x) vanishes and y and z turn about
    // the same axis. The other branch leaves z at 0 and gives the whole turn to y, read from
    // entries that do not depend on cos(x).
    if (std::abs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
    }
    auto positive = [](float radians) {
        float d = std::fmod(radians * kRadToDeg, 360.0f);
        if (d < 0.0f) {
            d += 360.0f;
        }
        // A tiny negative angle plus 360 can round to exactly 360, which the half-open range
        // excludes.
        return d >= 360.0f ? 0.0f : d;
    };
    ex = positive(ex);
    ey = positive(ey);
    ez = positive(ez);
    return {ex, ey, ez};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    // The Hamilton product: the result turns by o first, then by this. It does not renormalise, so
    // rounding builds up over long chains of products.
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    // Shortcut for q * v * inverse(q), valid for unit quaternions only; this one is not normalised
    // here. Turning (0, 0, 1) by 90 degrees about Up gives t = (1.4142, 0, 0), and the sum below
    // comes to (1, 0, 0).
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // The entries below assume unit length; any other length would leak into the scale.
    q = q.Normalized();
    Matrix4x4 r;
    // Each column is a rotated axis times its own scale factor, so points are scaled first, then
    // rotated, then moved. The bottom row keeps the identity's 0, 0, 0, 1.
    r.At(0, 0) = (1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * s.x;
    r.At(1, 0) = (2.0f * (q.x * q.y + q.w * q.z)) * s.x;
    r.At(2, 0) = (2.0f * (q.x * q.z - q.w * q.y)) * s.x;
    r.At(0, 1) = (2.0f * (q.x * q.y - q.w * q.z)) * s.y;
    r.At(1, 1) = (1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * s.y;
    r.At(2, 1) = (2.0f * (q.y * q.z + q.w * q.x)) * s.y;
    r.At(0, 2) = (2.0f * (q.x * q.z + q.w * q.y)) * s.z;
    r.At(1, 2) = (2.0f * (q.y * q.z - q.w * q.x)) * s.z;
    r.At(2, 2) = (1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // The cotangent of half the vertical field of view: at 90 degrees it is 1, so a point as high
    // as it is far lands on the top edge.
    const float f = 1.0f / std::tan(fovDegrees * kDegToRad * 0.5f);
    Matrix4x4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // With the entry below, depth becomes -1 at the near plane and 1 at the far plane after the
    // divide. For near 1 and far 3 the entries are 2 and -3: z = 1 gives -1 / 1 and z = 3 gives 3
    // / 3. The planes must differ and near must be above zero.
    r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // Copies camera z into w, so the later divide shrinks distant things. The identity's 1 in the
    // corner has to be cleared with it, or w would be z + 1.
    r.At(3, 2) = 1.0f;
    r.At(3, 3) = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    Matrix4x4 r;
    r.At(0, 0) = 1.0f / (halfHeight * aspect);
    r.At(1, 1) = 1.0f / halfHeight;
    // Depth is linear here and w stays 1. Near 1 and far 3 give a factor of 1 and an offset of -2,
    // mapping 1 to -1 and 3 to 1.
    r.At(2, 2) = 2.0f / (farPlane - nearPlane);
    r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += At(row, k) * o.At(k, col);
            }
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Under a perspective matrix, w near zero is a point level with the camera, which has no
    // finite projection; the undivided values are returned. Affine matrices give w = 1 and pass
    // through the divide unchanged.
    if (std::abs(w) < 1e-12f) {
        return {x, y, z};
    }
    return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // The matrix's scale still applies, so a unit direction may not stay one.
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion; fine for the handful of inversions a frame needs.
    const float* a = m;
    float inv[16];
    // inv is filled with the transposed cofactors, still lacking the division by the determinant.
    // Inverting and transposing can be swapped, so the same index pattern serves row-major and
    // column-major storage.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Reuses four finished cofactors, so it must follow them.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // The threshold is absolute, not relative to the matrix: a uniform scale of 1e-7 has a
    // determinant of 1e-21 and counts as singular.
    if (std::abs(det) < 1e-20f) {
        return r;
    }
    for (int i = 0; i < 16; ++i) {
        r.m[i] = inv[i] / det;
    }
    return r;
}

// The bound is inclusive, and a NaN on either side compares as unequal.
bool ApproxEqual(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }

bool ApproxEqual(Vector3 a, Vector3 b, float tolerance) {
    return ApproxEqual(a.x, b.x, tolerance) && ApproxEqual(a.y, b.y, tolerance) && ApproxEqual(a.z, b.z, tolerance);
}

bool ApproxEqual(Quaternion a, Quaternion b, float tolerance) {
    // The tolerance applies to the cosine of half the angle, not to degrees: 1e-4 accepts
    // rotations up to about 1.6 degrees apart.
    return std::abs(std::abs(Quaternion::Dot(a.Normalized(), b.Normalized())) - 1.0f) <= tolerance;
}

}  // namespace engine
