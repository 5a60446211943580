// Cameras: what is drawn where on screen and the rays back through it agree, for perspective and
// orthographic views, turned and moved cameras, and render targets of their own size.
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    Runtime rt;

    Camera& MakeCamera(Vector3 position = Vector3::Zero(), Quaternion rotation = Quaternion::Identity()) {
        SceneObject& object = rt.scene().CreateObject("camera");
        object.transform().SetPosition(position);
        object.transform().SetRotation(rotation);
        return object.AddComponent<Camera>();
    }
};

// How far `point` lies from the ray's line, and how far along the ray its foot is.
struct RayOffset {
    float fromLine = 0.0f;
    float along = 0.0f;
};

// Projects the point onto the ray; the dot product is a distance only because the direction has
// unit length. For a ray from the origin along z and the point {3, 0, 5}, `along` is 5 and
// `fromLine` is 3. A negative `along` means the point lies behind the start.
RayOffset OffsetFromRay(const Ray& ray, Vector3 point) {
    const float along = Vector3::Dot(point - ray.origin, ray.direction);
    return {Vector3::Distance(ray.GetPoint(along), point), along};
}

struct View {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    float pixelWidth;  // 0 for the screen
    float pixelHeight;
};

// Both projections appear unrotated, turned about all three axes, and on targets of another shape,
// since a swapped axis or a wrong aspect can go unnoticed in the plain views.
const View kViews[] = {
    {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}, 0, 0},
    {"perspective turned and moved", false, {3, -2, 7}, {20, -130, 15}, 0, 0},
    {"perspective on a square target", false, {-1, 4, 2}, {-35, 60, 0}, 512, 512},
    {"orthographic at the origin", true, {0, 0, 0}, {0, 0, 0}, 0, 0},
    {"orthographic turned and moved", true, {3, -2, 7}, {20, -130, 15}, 0, 0},
    {"orthographic on a tall target", true, {0, 5, -5}, {45, 0, -10}, 300, 800},
};

// Offsets from each camera's position, in its own axes, so that every point is in front of it.
const Vector3 kPointsAhead[] = {
    {0, 0, 5}, {1, 1, 2}, {-2.5f, 1.2f, 4}, {3, -1.5f, 12}, {0.1f, -0.2f, 0.5f}, {-40, 30, 200},
};

void Configure(Camera& camera, const View& view) {
    if (view.orthographic) {
        camera.SetOrthographic(4.0f, 0.1f, 500.0f);
    } else {
        camera.SetPerspective(50.0f, 0.1f, 500.0f);
    }
    // The width alone decides: at 0 the camera keeps following the screen and the height is
    // ignored.
    if (view.pixelWidth > 0.0f) {
        camera.SetPixelSize(Vector2{view.pixelWidth, view.pixelHeight});
    }
}

TEST_F(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
    for (const View& view : kViews) {
        Camera& camera = MakeCamera(view.position, Quaternion::Euler(view.euler));
        Configure(camera, view);
        for (const Vector3 offset : kPointsAhead) {
            const Vector3 world = camera.transform().TransformPoint(offset);
            // The result may be far off screen: with an orthographic half-height of 4 on the
            // 1080-high screen, a y offset of 30 lands at 540 + 30 * 540 / 4 = 4590. The
            // conversions must not clamp, or the way back would miss the point.
            const Vector3 screen = camera.WorldToScreenPoint(world);
            SCOPED_TRACE(std::string(view.name) + " at offset z " + std::to_string(offset.z));

            EXPECT_NEAR(screen.z, offset.z, 1e-3f) << "z is the depth along forward";
            const RayOffset o = OffsetFromRay(camera.ScreenPointToRay(screen.xy()), world);
            // The allowed error grows with depth, because a tiny error in the ray's direction is
            // multiplied by the distance: 0.002 up to depth 1, 0.4 at depth 200.
            EXPECT_NEAR(o.fromLine, 0.0f, 2e-3f * std::max(1.0f, offset.z));
            EXPECT_GT(o.along, 0.0f) << "the point is ahead of the ray's start";
            EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint(screen), world, 2e-3f * std::max(1.0f, offset.z)));
        }
    }
}

TEST_F(CameraTest, ScreenCentreRayIsForwardFromTheNearPlane) {
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Camera& camera = MakeCamera(view.position, Quaternion::Euler(view.euler));
        Configure(camera, view);
        // On the 1920 by 1080 screen this is {960, 540}, where the ray runs along forward in both
        // projections. It starts on the near plane, 0.1 ahead of the camera, not at the camera
        // itself.
        const Ray ray = camera.ScreenPointToRay(camera.PixelSize() * 0.5f);
        const Vector3 forward = camera.transform().Forward();
        EXPECT_TRUE(ApproxEqual(ray.direction, forward));
        EXPECT_TRUE(ApproxEqual(ray.origin, view.position + forward * camera.NearPlane()));
    }
}

TEST_F(CameraTest, PerspectiveEdgesFollowTheVerticalFieldOfView) {
    Camera& camera = MakeCamera();
    camera.SetPerspective(90.0f, 0.3f, 100.0f);  // half-height equals the depth
    const float aspect = 1920.0f / 1080.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // The half-width is the depth times the aspect. In the last row the depth is 2, so y = 1 is
    // halfway up the upper half, 540 + 540 / 2 = 810, and x = -2 * aspect is the left edge.
    const Case cases[] = {
        {{0, 0, 10}, {960, 540, 10}},
        {{0, 5, 5}, {960, 1080, 5}},  // top edge: y grows upward
        {{0, -8, 8}, {960, 0, 8}},    // bottom edge
        {{3 * aspect, 0, 3}, {1920, 540, 3}},
        {{-2 * aspect, 1, 2}, {0, 810, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ApproxEqual(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f))
            << c.world.x << "," << c.world.y << "," << c.world.z;
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeightAtAnyDepth) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.SetOrthographic(5.0f, 0.3f, 100.0f);
    camera.SetPixelSize(Vector2{800, 400});
    // A half-height of 5 over 400 pixels gives 40 pixels per unit, and the 2:1 target makes the
    // half-width 10. Depth counts from the camera at z = -10, so z = 50 reads as 60 without
    // pulling the point towards the centre.
    EXPECT_TRUE(ApproxEqual(camera.WorldToScreenPoint({0, 5, 0}), {400, 400, 10}, 1e-2f));
    EXPECT_TRUE(ApproxEqual(camera.WorldToScreenPoint({-10, -5, 50}), {0, 0, 60}, 1e-2f));

    // Every orthographic ray runs along forward, from the point's spot on the near plane.
    const Ray corner = camera.ScreenPointToRay({800, 0});
    EXPECT_TRUE(ApproxEqual(corner.direction, Vector3::Forward()));
    EXPECT_TRUE(ApproxEqual(corner.origin, {10, -5, -9.7f}));
}

TEST_F(CameraTest, DrawingMatricesAgreeWithTheScreenConversions) {
    // The corners of the screen at the far depth must be the corners of clip space, or what is
    // drawn and what a tap hits would drift apart.
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Camera& camera = MakeCamera(view.position, Quaternion::Euler(view.euler));
        Configure(camera, view);
        const Vector2 size = camera.PixelSize();
        const Matrix4x4 viewProjection = camera.ViewProjection();
        for (const Vector2 corner : {Vector2{0, 0}, Vector2{size.x, 0}, Vector2{0, size.y}, size}) {
            const Vector3 world = camera.ScreenToWorldPoint({corner.x, corner.y, camera.FarPlane()});
            // The result is compared with plus or minus 1, so for perspective views MultiplyPoint
            // has to include the divide by w. The far plane must land on depth 1 in both
            // projections.
            const Vector3 ndc = viewProjection.MultiplyPoint(world);
            EXPECT_TRUE(ApproxEqual(ndc, {corner.x > 0 ? 1.0f : -1.0f, corner.y > 0 ? 1.0f : -1.0f, 1.0f}, 1e-3f));
        }
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessTheCameraHasItsOwnTarget) {
    Camera& camera = MakeCamera();
    EXPECT_NEAR(camera.Aspect(), 1920.0f / 1080.0f, 1e-5f);
    // The camera exists already, so it has to follow the new screen size rather than keep the one
    // it was created under. Its own size then wins until nullopt hands it back to the screen.
    rt.SetScreenSize({1000, 2000});
    EXPECT_NEAR(camera.Aspect(), 0.5f, 1e-5f);
    camera.SetPixelSize(Vector2{640, 480});
    EXPECT_NEAR(camera.Aspect(), 640.0f / 480.0f, 1e-5f);
    EXPECT_TRUE(ApproxEqual(camera.WorldToScreenPoint({0, 0, 3}), {320, 240, 3}));
    camera.SetPixelSize(std::nullopt);
    EXPECT_EQ(camera.PixelSize(), (Vector2{1000, 2000}));
}

TEST_F(CameraTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    struct Case {
        Vector3 from;
        Vector3 target;
    };
    // No target is exactly above or below its camera, where "no roll" would have no meaning; the
    // one at {2, 9, 2.5} comes within about 3 degrees of that.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}},   {{0, 0, 0}, {0, 0, -5}},   {{1, 2, 3}, {-4, 0, 8}},
        {{0, 5, -10}, {0, 0, 0}}, {{2, 0, 2}, {2, 9, 2.5f}}, {{0, 0, 0}, {-3, -3, 0}},
    };
    for (const Case& c : cases) {
        // Starts turned away and rolled, so LookAt has to replace the whole rotation; a leftover
        // roll would show in Right().y.
        Camera& camera = MakeCamera(c.from, Quaternion::Euler(10, 200, 30));
        camera.LookAt(c.target);
        const Transform& t = camera.transform();
        EXPECT_TRUE(ApproxEqual(t.Forward(), (c.target - c.from).Normalized()));
        EXPECT_NEAR(t.Right().y, 0.0f, 1e-4f) << "no roll";
        EXPECT_GT(t.Up().y, 0.0f) << "not upside down";
        EXPECT_LT(Vector2::Distance(camera.WorldToScreenPoint(c.target).xy(), camera.PixelSize() * 0.5f), 1e-2f)
            << "the target is drawn at the screen's centre";
    }
}

TEST_F(CameraTest, LookAtStraightUpOrAtItselfStillGivesAUsableRotation) {
    Camera& camera = MakeCamera({1, 1, 1}, Quaternion::Euler(0, 30, 0));
    // The target equals the position, so the direction has zero length and gives nothing to
    // normalise; the rotation must stay as it was.
    camera.LookAt({1, 1, 1});
    EXPECT_TRUE(ApproxEqual(camera.transform().Rotation(), Quaternion::Euler(0, 30, 0))) << "nothing to look at";

    // Forward is now parallel to world up, which therefore cannot settle the roll. Any horizontal
    // up is accepted, so the check asks only for a right angle.
    camera.LookAt({1, 10, 1});
    EXPECT_TRUE(ApproxEqual(camera.transform().Forward(), Vector3::Up()));
    EXPECT_NEAR(Vector3::Dot(camera.transform().Up(), Vector3::Up()), 0.0f, 1e-4f);

    camera.LookAt({1, 1, 9}, Vector3::Right());
    EXPECT_TRUE(ApproxEqual(camera.transform().Up(), Vector3::Right())) << "the up hint is honoured";
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveOneMarkedMain) {
    Camera& plain = MakeCamera();
    Camera& first = MakeCamera();
    Camera& second = MakeCamera();
    (void)plain;
    EXPECT_EQ(rt.MainCamera(), nullptr);
    // Marked against the order of creation: `second` gets its mark earlier, yet `first`, created
    // before it, is chosen.
    second.SetMain(true);
    first.SetMain(true);
    EXPECT_EQ(rt.MainCamera(), &first);
    // It keeps its mark but is passed over while inactive, so the choice falls to the next marked
    // camera.
    first.object().SetActive(false);
    EXPECT_EQ(rt.MainCamera(), &second);
}

}  // namespace
