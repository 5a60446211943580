// The desktop's device stand-ins: vibration as gamepad rumble, the camera's permission and its
// torch glow at the window's edge, and the in-app review's rating card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSystem.h"
#include "platform/CardTaps.h"
#include "platform/DesktopCamera.h"
#include "platform/DesktopReview.h"
#include "platform/DesktopVibration.h"

using platform::CameraPermission;

namespace {

TEST(DesktopVibrationTest, RumblesAtTheRequestedStrengthAndCountsEveryRequest) {
    struct Rumble {
        float strength;
        int milliseconds;
    };
    std::vector<Rumble> rumbles;
    bool gamepad = true;
    // Plays the gamepad: it notes each rumble and returns whether a gamepad took it. gamepad is
    // captured by reference, so changing it later affects the calls that follow.
    platform::DesktopVibration vibration([&](float strength, int milliseconds) {
        rumbles.push_back({strength, milliseconds});
        return gamepad;
    });

    vibration.Vibrate(100, platform::Vibration::kDefaultAmplitude, false);
    vibration.Vibrate(40, 255, true);
    vibration.Vibrate(0, 255, false);  // nothing to feel
    gamepad = false;
    vibration.Vibrate(100, 51, false);

    // Four calls leave three entries. The one of 0 ms never reaches the callback, while the one
    // without a gamepad does, because only the callback's result tells that it is absent.
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_FLOAT_EQ(rumbles[0].strength, platform::DesktopVibration::kDefaultStrength);
    EXPECT_EQ(rumbles[0].milliseconds, 100);
    EXPECT_FLOAT_EQ(rumbles[1].strength, 1.0f);
    // An amplitude is scaled by 255: 51 / 255 = 0.2, and 255 above gives 1.0. kDefaultAmplitude is
    // no such amount but selects kDefaultStrength.
    EXPECT_FLOAT_EQ(rumbles[2].strength, 0.2f);
    // Requests counts every call, the 0 ms one included. Rumbles counts those the callback
    // accepted, here the 100 ms and the 40 ms one.
    EXPECT_EQ(vibration.Requests(), 4);
    EXPECT_EQ(vibration.Rumbles(), 2);  // no gamepad for the last one
}

TEST(DesktopCameraTest, ThePermissionAnswerComesThroughTheDispatcherAsTheSettingsSay) {
    // Each answer gets its own Runtime and camera, so nothing granted in the first pass carries
    // over to the second.
    for (const bool granted : {true, false}) {
        engine::Runtime rt;
        platform::DesktopCamera camera(rt, granted);
        std::vector<CameraPermission> answers;
        camera.RequestPermission([&](CameraPermission answer) { answers.push_back(answer); });
        // The callback must not run inside RequestPermission itself. Until the next frame delivers
        // the answer there is no device either, even when the settings grant it.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(camera.CurrentDevice(), nullptr);
        rt.RunFrames(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], granted ? CameraPermission::Authorized : CameraPermission::Denied);
        // A device exists exactly when the permission was granted; after a denial it stays null.
        EXPECT_EQ(camera.CurrentDevice() != nullptr, granted);
    }
}

TEST(DesktopCameraTest, TheTorchGlowsAroundTheWindowEdgeWhileItIsOn) {
    engine::Runtime rt;
    platform::DesktopCamera camera(rt, true);
    camera.SetTorchOn(true);
    rt.RunFrames(1);
    EXPECT_TRUE(camera.IsTorchOn());
    engine::SceneObject* flash = rt.scene().Find(platform::DesktopCamera::kFlashName);
    ASSERT_NE(flash, nullptr);
    const engine::Rect space = rt.ui().ReferenceRectOf(*flash);
    struct Edge {
        const char* name;
        float x, y, width, height;
    };
    // The strips are measured in the UI's reference space, not in screen pixels, so the expected
    // rectangles hold for whatever size that space has.
    const float w = platform::DesktopCamera::kEdgeWidth;
    // y grows upwards, so imgBottom lies at 0 and imgTop at height - w. The side strips start at w
    // and are 2 * w shorter, so they meet the other two without overlapping at the corners. With a
    // height of 100 and w = 10, imgTop starts at 90 and the sides run from 10 to 90.
    for (const Edge& edge :
         {Edge{"imgBottom", 0, 0, space.width, w}, Edge{"imgTop", 0, space.height - w, space.width, w},
          Edge{"imgLeft", 0, w, w, space.height - 2 * w},
          Edge{"imgRight", space.width - w, w, w, space.height - 2 * w}}) {
        engine::Transform* strip = flash->transform().Find(edge.name);
        ASSERT_NE(strip, nullptr) << edge.name;
        const engine::Rect rect = rt.ui().ReferenceRectOf(strip->object());
        EXPECT_FLOAT_EQ(rect.x, edge.x) << edge.name;
        EXPECT_FLOAT_EQ(rect.y, edge.y) << edge.name;
        EXPECT_FLOAT_EQ(rect.width, edge.width) << edge.name;
        EXPECT_FLOAT_EQ(rect.height, edge.height) << edge.name;
    }
    // It lets touches through to the game, on the glow too.
    EXPECT_TRUE(
        rt.ui().HitTest(rt.ui().Space().ReferenceToScreen(engine::Vector2{w * 0.5f, space.height * 0.5f})).empty());

    camera.SetTorchOn(false);
    rt.RunFrames(1);
    EXPECT_FALSE(flash->ActiveInHierarchy());
    camera.SetTorchOn(true);
    // No frame runs after switching on again: the same flash object must become active at once.
    EXPECT_TRUE(flash->ActiveInHierarchy());
    // Counts the times the torch was switched on, two here; switching it off adds nothing.
    EXPECT_EQ(camera.Flashes(), 2);
}

TEST(DesktopReviewTest, ALaunchedFlowShowsTheRatingCardUntilItIsClosed) {
    engine::Runtime rt;
    platform::DesktopReview review(rt);
    std::vector<int> errors;
    platform::ReviewService::ReviewInfo info;
    review.RequestReviewFlow([&](int error, platform::ReviewService::ReviewInfo flow) {
        errors.push_back(error);
        info = flow;
    });
    // As with the camera's permission, the answer waits for a frame and does not come from inside
    // the call.
    EXPECT_TRUE(errors.empty());
    rt.RunFrames(1);
    // Error 0 means the flow was granted, and info now holds what LaunchReviewFlow needs.
    ASSERT_EQ(errors, std::vector<int>{0});

    int done = 0;
    review.LaunchReviewFlow(info, [&] { ++done; });
    rt.RunFrames(2);
    EXPECT_TRUE(review.Cards().IsShown(platform::DesktopReview::kCardName));
    EXPECT_TRUE(rt.InBackground());
    // The card does not close by itself: after three seconds the callback still has not run, as it
    // waits for the player to close the card.
    rt.RunFor(3.0);
    EXPECT_EQ(done, 0);

    testsupport::TapClose(rt, review.Cards(), platform::DesktopReview::kCardName);
    rt.RunFrames(2);
    EXPECT_FALSE(review.Cards().IsShown(platform::DesktopReview::kCardName));
    EXPECT_FALSE(rt.InBackground());
    EXPECT_EQ(done, 1);

    // A flow is good for one launch: again, it ends at once without a card.
    review.LaunchReviewFlow(info, [&] { ++done; });
    rt.RunFrames(1);
    // The callback runs for the used-up flow too, so a caller waiting for it can go on.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(review.Cards().IsShown(platform::DesktopReview::kCardName));
    // Counts the launch that showed a card, not the second call.
    EXPECT_EQ(review.Launches(), 1);
}

}  // namespace
