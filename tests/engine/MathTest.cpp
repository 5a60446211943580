// Rotations and matrices of the y-up, left-handed world: the order Euler angles apply in, their
// round trip, look rotations, slerp, and the projection and inverse matrices the cameras use.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "engine/Math.h"

using namespace engine;

namespace {

std::string Show(Vector3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

bool IsIdentity(const Matrix4x4& m, float tolerance) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (!ApproxEqual(m.At(row, col), row == col ? 1.0f : 0.0f, tolerance)) {
                return false;
            }
        }
    }
    return true;
}

TEST(MathTest, EulerTurnsAboutZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},   // a positive yaw turns forward to the right
        {{90, 0, 0}, Vector3::Forward(), -Vector3::Up()},     // a positive pitch looks down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},        // a positive roll lifts right
        {{90, 90, 0}, Vector3::Forward(), -Vector3::Up()},    // x before y: down stays down under yaw
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // z before x: up is then pitched forward
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},       // z before y: up stays up under yaw
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ApproxEqual(Quaternion::Euler(c.euler) * c.input, c.expected))
            << Show(c.euler) << " gave " << Show(Quaternion::Euler(c.euler) * c.input);
    }
}

TEST(MathTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 given;
        Vector3 canonical;  // what EulerAngles reports, each in [0, 360)
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 45, 10}, {330, 45, 10}},
        {{0, -90, 0}, {0, 270, 0}},
        {{80, 200, 350}, {80, 200, 350}},
        {{300, 359, 1}, {300, 359, 1}},
        {{0, 720 + 15, -15}, {0, 15, 345}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.given);
        const Vector3 angles = q.EulerAngles();
        EXPECT_TRUE(ApproxEqual(angles, c.canonical, 1e-2f)) << Show(c.given) << " read back as " << Show(angles);
        EXPECT_TRUE(ApproxEqual(Quaternion::Euler(angles), q));
    }
    // Straight up or down the y and z turns blend into one; the rotation must still survive.
    const Vector3 gimbal[] = {{90, 30, 40}, {-90, 10, 20}, {90, 0, 0}, {270, 123, 321}};
    for (const Vector3 given : gimbal) {
        const Quaternion q = Quaternion::Euler(given);
        EXPECT_TRUE(ApproxEqual(Quaternion::Euler(q.EulerAngles()), q, 1e-3f)) << Show(given);
    }
}

TEST(MathTest, LookRotationFacesForwardWithUpAsNearAsPossible) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}},
        {{3, -4, 5}, {0, 1, 0}}, {{1, 1, 1}, {1, 0, 0}},  {{0, 0, 1}, {1, 0, 0}},  {{0, -2, 0.1f}, {0, 1, 0}},
        {{0, 1, 0}, {0, 1, 0}},  {{0, -1, 0}, {0, 1, 0}}, {{5, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 forward = q * Vector3::Forward();
        const Vector3 up = q * Vector3::Up();
        const Vector3 right = q * Vector3::Right();
        SCOPED_TRACE(Show(c.forward) + " up " + Show(c.up));
        EXPECT_TRUE(ApproxEqual(forward, c.forward.Normalized()));
        EXPECT_NEAR(Vector3::Dot(up, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(up.Length(), 1.0f, 1e-4f);
        // A left-handed frame: right = up x forward.
        EXPECT_TRUE(ApproxEqual(Vector3::Cross(up, forward), right));
        if (Vector3::Cross(c.up, c.forward).Length() > 1e-3f) {
            EXPECT_NEAR(Vector3::Dot(right, c.up), 0.0f, 1e-4f) << "no roll away from the hint";
            EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << "not upside down";
        }
    }
    EXPECT_TRUE(ApproxEqual(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
}

TEST(MathTest, SlerpTurnsAtAnEvenRateAlongTheShorterArc) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 120, 5);
    const float whole = Quaternion::Angle(a, b);
    ASSERT_GT(whole, 60.0f);
    for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const Quaternion s = Quaternion::Slerp(a, b, t);
        EXPECT_NEAR(Quaternion::Angle(a, s), t * whole, 1e-2f) << t;
        EXPECT_NEAR(Quaternion::Angle(s, b), (1.0f - t) * whole, 1e-2f) << t;
        const Quaternion flipped{-b.x, -b.y, -b.z, -b.w};  // the same rotation written the other way
        EXPECT_TRUE(ApproxEqual(Quaternion::Slerp(a, flipped, t), s)) << t;
    }
    // A quarter turn and three quarters the other way are the same rotation: halfway is 45 degrees.
    const Quaternion quarter = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_TRUE(ApproxEqual(Quaternion::Slerp(Quaternion::Identity(), quarter, 0.5f),
                            Quaternion::AngleAxis(45, Vector3::Up())));
    EXPECT_TRUE(ApproxEqual(Quaternion::Slerp(Quaternion::Identity(), Quaternion::AngleAxis(-270, Vector3::Up()), 0.5f),
                            Quaternion::AngleAxis(45, Vector3::Up())));
    // Equal or nearly equal rotations must not divide by a vanishing sine.
    const Quaternion nearA = a * Quaternion::AngleAxis(0.01f, Vector3::Right());
    for (const Quaternion other : {a, nearA}) {
        const Quaternion between = Quaternion::Slerp(a, other, 0.5f);
        EXPECT_TRUE(ApproxEqual(between, a, 1e-6f));
        EXPECT_TRUE(ApproxEqual(between, other, 1e-6f));
    }
}

TEST(MathTest, TrsScalesThenTurnsThenMoves) {
    const Vector3 t{1, -2, 3};
    const Quaternion q = Quaternion::Euler(30, -60, 45);
    const Vector3 s{2, 0.5f, -3};
    const Matrix4x4 m = Matrix4x4::TRS(t, q, s);
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 7}}) {
        EXPECT_TRUE(ApproxEqual(m.MultiplyPoint(p), t + q * Vector3::Scale(s, p))) << Show(p);
        EXPECT_TRUE(ApproxEqual(m.MultiplyVector(p), q * Vector3::Scale(s, p))) << Show(p);
    }
}

TEST(MathTest, InverseUndoesTheMatrix) {
    const Matrix4x4 cases[] = {
        Matrix4x4::Identity(),
        Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, 1}),
        Matrix4x4::TRS({-5, 0, 9}, Quaternion::Euler(-80, 170, 5), {2, 0.25f, 4}),
        Matrix4x4::TRS({0, 0, 0}, Quaternion::Identity(), {-1, 1, 1}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Orthographic(5, 0.5f, -1, 50),
        Matrix4x4::Perspective(40, 1.5f, 0.1f, 100) * Matrix4x4::TRS({1, 1, -4}, Quaternion::Euler(5, 5, 5), {1, 1, 1}),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Matrix4x4& m = cases[i];
        EXPECT_TRUE(IsIdentity(m * m.Inverse(), 1e-3f)) << "case " << i;
        EXPECT_TRUE(IsIdentity(m.Inverse() * m, 1e-3f)) << "case " << i;
    }
    // A matrix that flattens space has no inverse; identity is the documented stand-in.
    EXPECT_TRUE(IsIdentity(Matrix4x4::TRS({1, 2, 3}, Quaternion::Identity(), {1, 0, 1}).Inverse(), 0.0f));
}

TEST(MathTest, ProjectionsMapTheViewVolumeOntoClipSpace) {
    // A 90-degree field of view: the view's half-height equals its depth. Perspective depth is
    // (12 z - 22) / (10 z) for these planes, so halfway in distance is not halfway in depth.
    const Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 11);
    const Matrix4x4 orthographic = Matrix4x4::Orthographic(3, 2, 1, 11);
    struct Case {
        const Matrix4x4* projection;
        Vector3 camera;
        Vector3 clip;
    };
    const Case cases[] = {
        {&perspective, {0, 0, 1}, {0, 0, -1}},    {&perspective, {0, 0, 11}, {0, 0, 1}},
        {&perspective, {0, 5, 5}, {0, 1, 0.76f}}, {&perspective, {-10, -5, 5}, {-1, -1, 0.76f}},
        {&perspective, {2, 0, 1}, {1, 0, -1}},    {&orthographic, {0, 0, 1}, {0, 0, -1}},
        {&orthographic, {6, 3, 11}, {1, 1, 1}},   {&orthographic, {-6, 0, 6}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 clip = c.projection->MultiplyPoint(c.camera);
        EXPECT_TRUE(ApproxEqual(clip, c.clip)) << Show(c.camera) << " went to " << Show(clip);
    }
}

TEST(MathTest, WrapAngleLandsInTheHalfOpenCircle) {
    const std::pair<float, float> cases[] = {{0, 0},      {180, 180}, {-180, 180}, {190, -170},
                                             {-190, 170}, {540, 180}, {360, 0},    {-725, -5}};
    for (const auto& [given, expected] : cases) {
        EXPECT_NEAR(WrapAngle(given), expected, 1e-4f) << given;
    }
}

TEST(MathTest, AngleTreatsBothSignsOfAQuaternionAsOneRotation) {
    const Quaternion q = Quaternion::AngleAxis(70, {1, 2, 3});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 70.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-2f);
    EXPECT_TRUE(ApproxEqual(q * q.Inverse(), Quaternion::Identity()));
}

}  // namespace
