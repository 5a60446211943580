// Vectors, quaternions, colours and matrices for a y-up, left-handed world: x right, y up,
// z forward (cameras look along +z). Angles given to and taken from callers are in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Wraps an angle in degrees into (-180, 180].
[[nodiscard]] float WrapAngle(float degrees);

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] Vector2 Normalized() const;
    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t)};
    }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }

    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vector3 Normalized() const;

    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t), engine::Lerp(a.z, b.z, t)};
    }
    [[nodiscard]] static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    [[nodiscard]] static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    // Rotation of `degrees` about `axis` (any length but zero).
    [[nodiscard]] static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Euler angles in degrees, applied about z, then x, then y (the world-space order).
    [[nodiscard]] static Quaternion Euler(Vector3 degrees);
    [[nodiscard]] static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    // The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Normalised linear blend along the shorter arc; what a tilt toward a target per frame uses.
    [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The angle in degrees between two rotations.
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);

    [[nodiscard]] Quaternion Normalized() const;
    [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    [[nodiscard]] Vector3 EulerAngles() const;

    [[nodiscard]] Quaternion operator*(Quaternion o) const;
    [[nodiscard]] Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBB or 0xRRGGBBAA written as `FromHex(0x2b2d31)` / `FromHex(0x2b2d31cc, true)`.
    [[nodiscard]] static constexpr Color FromHex(std::uint32_t rgb, bool hasAlpha = false) {
        if (hasAlpha) {
            return {static_cast<float>((rgb >> 24) & 0xff) / 255.0f, static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                    static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f};
        }
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
    }
    [[nodiscard]] static constexpr Color Lerp(Color a, Color b, float t) {
        return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
                engine::Lerp(a.a, b.a, t)};
    }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Column-major 4x4 matrix acting on column vectors: p' = M * p.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float& At(int row, int col) { return m[col * 4 + row]; }
    [[nodiscard]] float At(int row, int col) const { return m[col * 4 + row]; }

    [[nodiscard]] static Matrix4x4 Identity() { return {}; }
    [[nodiscard]] static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    // Maps camera space (+z forward) to clip space with depth in [-1, 1]; fov is vertical, degrees.
    [[nodiscard]] static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // halfHeight is the orthographic size: half the visible height in world units.
    [[nodiscard]] static Matrix4x4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

    [[nodiscard]] Matrix4x4 operator*(const Matrix4x4& o) const;
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 p) const;   // with the perspective divide
    [[nodiscard]] Vector3 MultiplyVector(Vector3 v) const;  // direction: no translation
    [[nodiscard]] Matrix4x4 Inverse() const;                // general inverse; identity if singular
};

[[nodiscard]] bool ApproxEqual(float a, float b, float tolerance = 1e-4f);
[[nodiscard]] bool ApproxEqual(Vector3 a, Vector3 b, float tolerance = 1e-4f);
// True when both describe the same rotation (q and -q are equal rotations).
[[nodiscard]] bool ApproxEqual(Quaternion a, Quaternion b, float tolerance = 1e-4f);

}  // namespace engine
