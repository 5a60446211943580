// The boot object and the singleton rule it follows: the latest object created takes over the
// registration, the boot object outlives scene loads, and nothing is made while the game quits.
#include "game/core/Master.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

TEST(MasterTest, StartsUpAndSurvivesSceneLoads) {
    engine::Runtime rt;
    engine::Log::SetEnabled(false);
    Master& master = rt.scene().CreateObject("Master").AddComponent<Master>();
    EXPECT_TRUE(master.object().SurvivesLoad());
    EXPECT_TRUE(master.isMasterReady);
    EXPECT_FALSE(master.isMasterLoaded);
    EXPECT_TRUE(engine::Log::IsEnabled()) << "the boot switches the log on";
    EXPECT_STREQ(Master::AUDIO_SAVE, "AUDIO_SAVE");
}

TEST(MasterTest, ALaterObjectTakesOverAndTheFirstStaysAlive) {
    engine::Runtime rt;
    Master& first = rt.scene().CreateObject("Master").AddComponent<Master>();
    EXPECT_EQ(Master::Instance(), &first);
    Master& second = rt.scene().CreateObject("Master (2)").AddComponent<Master>();
    EXPECT_EQ(Master::Instance(), &second);
    rt.RunFrames(1);
    const engine::Ref<Master> firstRef(first);
    EXPECT_TRUE(firstRef.Alive()) << "no duplicate is destroyed";
}

TEST(MasterTest, AskingWithNoneInTheSceneMakesATemporaryOne) {
    engine::Runtime rt;
    auto log = std::make_shared<engine::MemorySink>();
    const engine::ScopedLogSink scope(log);
    Master* made = Master::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().Name(), "Temp Instance of Master");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "No instance of Master, a temporary one is created."));
    EXPECT_EQ(Master::Instance(), made) << "asked again, the same one";
}

struct QuitProbe : engine::Component {
    std::function<void()> onQuit;
    void OnQuit() override { onQuit(); }
};

TEST(MasterTest, WhileQuittingTheRegistrationIsClearedAndNothingIsCreated) {
    engine::Runtime rt;
    rt.scene().CreateObject("Master").AddComponent<Master>();
    bool asked = false;
    Master* seen = nullptr;
    std::size_t objectsBefore = 0;
    std::size_t objectsAfter = 0;
    // Created after the boot object, so it hears of the quit after the boot object let go.
    rt.scene().CreateObject("Probe").AddComponent<QuitProbe>().onQuit = [&] {
        asked = true;
        objectsBefore = rt.scene().ObjectCount();
        seen = Master::Instance();
        objectsAfter = rt.scene().ObjectCount();
    };
    rt.Shutdown();
    EXPECT_TRUE(asked);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(objectsAfter, objectsBefore);
}

}  // namespace
