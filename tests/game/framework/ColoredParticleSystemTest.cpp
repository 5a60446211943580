// Tinting every splash system with one colour.
#include "game/framework/ColoredParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"

namespace {

// The tint must replace a system's list of start colours as well as its single colour, and must
// pass over entries whose object is gone.
TEST(ColoredParticleSystemTest, SetColorTintsEveryLiveSystemWithOneColour) {
    engine::Runtime rt;
    engine::SceneObject& splash = rt.scene().CreateObject("splash");
    auto& colored = splash.AddComponent<ColoredParticleSystem>();
    auto& a = rt.scene().CreateObject("a", &splash.transform()).AddComponent<engine::ParticleSystem>();
    auto& b = rt.scene().CreateObject("b", &splash.transform()).AddComponent<engine::ParticleSystem>();
    // Gives this system a list to lose; with `a` alone the check for an empty list would prove
    // nothing.
    b.startColors = {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}};
    engine::SceneObject& gone = rt.scene().CreateObject("gone");
    colored.splash_PSList = {&a, &b, &gone.AddComponent<engine::ParticleSystem>()};
    // The destruction is complete after the next frame, which leaves a dead third entry in the
    // list when SetColor walks it.
    gone.Destroy();
    rt.RunFrames(1);

    const engine::Color blue{0, 0, 1, 1};
    colored.SetColor(blue);
    for (const engine::ParticleSystem* ps : {&a, &b}) {
        EXPECT_EQ(ps->startColor, blue);
        EXPECT_TRUE(ps->startColors.empty());
    }
}

}  // namespace
