// The mode holder does not register itself when created: the accessor finds it on first use.
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

TEST(GameManagerTest, IsFoundByTheAccessorRatherThanRegisteredAtCreation) {
    engine::Runtime rt;
    auto log = std::make_shared<engine::MemorySink>();
    const engine::ScopedLogSink scope(log);
    GameManager& inactive = rt.scene().CreateObject("Hidden").AddComponent<GameManager>();
    inactive.object().SetActive(false);
    GameManager& manager = rt.scene().CreateObject("GameManager").AddComponent<GameManager>();
    // With no modes wired, creation had nothing to hide and did not fail.
    EXPECT_EQ(GameManager::Instance(), &manager) << "the first active one in the scene";
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "No instance"));
}

TEST(GameManagerTest, WithNoneInTheSceneATemporaryOneIsMade) {
    engine::Runtime rt;
    auto log = std::make_shared<engine::MemorySink>();
    const engine::ScopedLogSink scope(log);
    GameManager* made = GameManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().Name(), "Temp Instance of GameManager");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "No instance of GameManager, a temporary one is created."));
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "Problem during the creation"))
        << "registered by the accessor although its creation handler does not register";
}

}  // namespace
