// The cycling caption on the virtual clock: the captions in order with wrap-around, and a
// re-activation that goes on where the caption stopped.
#include "game/core/TextAnim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"

namespace {

struct TextAnimTest : ::testing::Test {
    engine::Runtime rt;
    engine::SceneObject* object = nullptr;
    engine::Text* text = nullptr;
    TextAnim* anim = nullptr;

    void SetUp() override {
        engine::Scene& scene = rt.scene();
        const engine::BuildScope build(scene);
        object = &scene.CreateObject("tmpLoading");
        text = &object->AddComponent<engine::Text>();
        anim = &object->AddComponent<TextAnim>();
        anim->_contents = {"A", "B", "C"};
        anim->_timeInterval = 1.0f;
    }

    // The caption seen in the middle of each of the next `count` intervals.
    std::vector<std::string> Watch(int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            rt.RunFor(0.5);
            seen.push_back(text->text);
            rt.RunFor(0.5);
        }
        return seen;
    }
};

TEST_F(TextAnimTest, CyclesTheCaptionsInOrderAndWrapsAround) {
    EXPECT_EQ(text->text, "A");  // shown as soon as the object is active
    EXPECT_EQ(Watch(7), (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A"}));
}

TEST_F(TextAnimTest, ReactivationGoesOnWithTheNextCaption) {
    rt.RunFor(2.5);
    ASSERT_EQ(text->text, "C");
    object->SetActive(false);
    rt.RunFor(5.0);
    EXPECT_EQ(text->text, "C");  // stands still while inactive
    object->SetActive(true);
    EXPECT_EQ(Watch(2), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TextAnimTest, ASingleCaptionStays) {
    anim->_contents = {"Only"};
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Watch(3), (std::vector<std::string>{"Only", "Only", "Only"}));
}

}  // namespace
