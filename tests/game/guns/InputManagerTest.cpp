// Touch routing: a press casts from the main camera onto the part under the pointer, every held
// frame drags it with the real movement and then with none, and a release lets it go. While the
// router is inactive nothing is routed, and a part left pressed by a deactivation stays current.
#include "game/guns/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/PointerSteps.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A part that writes down what it was told.
class RecordingPart : public GunElementBase {
public:
    explicit RecordingPart(std::vector<std::string>& calls) : calls_(calls) {}
    void OnPress() override { calls_.push_back("press"); }
    void OnDrag(Vector2 dragDif) override {
        calls_.push_back("drag " + std::to_string(static_cast<int>(dragDif.x)) + " " +
                         std::to_string(static_cast<int>(dragDif.y)));
    }
    void OnRelease() override { calls_.push_back("release"); }

private:
    std::vector<std::string>& calls_;
};

struct InputManagerTest : ::testing::Test {
    engine::Runtime rt;
    std::vector<std::string> calls;
    engine::Camera* camera = nullptr;
    Vector2 onPart;           // screen point over the part's collider
    Vector2 empty{100, 100};  // screen point over nothing
    Vector2 onBarePart;       // screen point over a collider that carries no part
    InputManager* input = nullptr;

    InputManagerTest() {
        engine::SceneObject& cameraObject = rt.scene().CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographic(5, 0.3f, 100);
        camera->SetMain(true);

        engine::SceneObject& gun = rt.scene().CreateObject("Gun");
        gun.transform().SetPosition({1, 0, 0});
        engine::SceneObject& trigger = rt.scene().CreateObject("trigger", &gun.transform());
        trigger.transform().SetLocalPosition({1, 0, 0});
        engine::BoxCollider& collider = trigger.AddComponent<engine::BoxCollider>(Vector3::Zero(), Vector3::One());
        trigger.AddComponent<RecordingPart>(calls);

        engine::SceneObject& body = rt.scene().CreateObject("body", &gun.transform());
        body.transform().SetLocalPosition({-3, 0, 0});
        engine::BoxCollider& bodyCollider = body.AddComponent<engine::BoxCollider>(Vector3::Zero(), Vector3::One());

        input = &rt.scene().CreateObject("InputManager").AddComponent<InputManager>();
        onPart = Project(collider.WorldCenter());
        onBarePart = Project(bodyCollider.WorldCenter());
    }

    [[nodiscard]] Vector2 Project(Vector3 world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

TEST_F(InputManagerTest, PressDragsAndReleaseReachThePartInOrderEvenOffThePart) {
    testsupport::Press(rt, onPart);
    EXPECT_TRUE(input->isDown);
    EXPECT_TRUE(InputManager::isHold);
    testsupport::MoveTo(rt, onPart + Vector2{0, -30});
    testsupport::MoveTo(rt, onPart + Vector2{-400, -30});  // well off the part: it still drags
    rt.RunFrames(1);                                       // held still
    testsupport::Release(rt, onPart + Vector2{-400, -30});

    EXPECT_EQ(calls, (std::vector<std::string>{"press", "drag 0 0",        //
                                               "drag 0 -30", "drag 0 0",   //
                                               "drag -400 0", "drag 0 0",  //
                                               "drag 0 0", "drag 0 0",     //
                                               "release"}));
    EXPECT_FALSE(input->isDown);
    EXPECT_FALSE(InputManager::isHold);
    EXPECT_FALSE(input->currentGunPart);
}

TEST_F(InputManagerTest, APressThatHitsNoPartRoutesNothing) {
    for (const Vector2 point : {empty, onBarePart}) {
        testsupport::Press(rt, point);
        testsupport::MoveTo(rt, point + Vector2{0, -50});
        testsupport::Release(rt, point + Vector2{0, -50});
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(InputManagerTest, APartLeftPressedByADeactivationIsDraggedByTheNextPressAnywhere) {
    testsupport::Press(rt, onPart);
    input->SetActive(false);
    testsupport::Release(rt, onPart);  // not seen: the router is off
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "drag 0 0"}));
    ASSERT_TRUE(input->currentGunPart);

    input->SetActive(true);
    testsupport::Press(rt, empty);  // a miss keeps the part from before
    testsupport::MoveTo(rt, empty + Vector2{0, -20});
    testsupport::Release(rt, empty + Vector2{0, -20});

    EXPECT_EQ(calls, (std::vector<std::string>{"press", "drag 0 0",  //
                                               "drag 0 0",           //
                                               "drag 0 -20", "drag 0 0", "release"}));
    EXPECT_FALSE(input->currentGunPart);
}

TEST_F(InputManagerTest, NothingIsRoutedWhileInactive) {
    input->SetActive(false);
    EXPECT_FALSE(input->object().ActiveSelf());
    testsupport::Press(rt, onPart);
    testsupport::MoveTo(rt, onPart + Vector2{0, -30});
    testsupport::Release(rt, onPart + Vector2{0, -30});

    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(input->isDown);
}

}  // namespace
