// The linear level framework: level ids wrap around the template list, and loading a level
// tears the previous one down first.
#include "game/core/LevelController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/LevelAsset.h"

namespace {

// A level made from a template reports its calls to a Counts that lives outside it, so the tally
// can still be read after the level is destroyed. The controller looks up a template in the
// LevelAsset, builds it under itself and calls OnInit; the next load, or DestroyCurrentLevel,
// calls Clear and drops it.
struct Counts {
    int inits = 0;
    int clears = 0;
};

// The template must set counts before OnInit runs, since both handlers use it unchecked.
struct CountingLevel : Level {
    Counts* counts = nullptr;
    void OnInit() override { ++counts->inits; }
    void Clear() override { ++counts->clears; }
};

TEST(LevelControllerTest, LevelIdsWrapAroundTheList) {
    const engine::Prefab a("A", {});
    const engine::Prefab b("B", {});
    const engine::Prefab c("C", {});
    LevelAsset asset;
    // An empty list has nothing to wrap around and gives null.
    EXPECT_EQ(asset.GetLevel(1), nullptr);
    asset.levelsList = {&a, &b, &c};
    // Ids count from 1 and wrap both ways: 8 is index 7, which wraps to 1 and gives b; 0 is index
    // -1, which wraps to 2 and gives c.
    const std::vector<std::pair<int, const engine::Prefab*>> cases{{1, &a}, {3, &c}, {4, &a},
                                                                   {8, &b}, {0, &c}, {-2, &a}};
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(asset.GetLevel(id), expected) << id;
    }
}

TEST(LevelControllerTest, LoadingALevelClearsAndDestroysThePreviousOne) {
    engine::Runtime rt;
    // Sized once and never grown, because the templates keep pointers to its elements.
    std::vector<Counts> counts(2);
    std::vector<engine::Prefab> templates;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        templates.emplace_back("Level" + std::to_string(i + 1), [&counts, i](engine::SceneObject& root) {
            root.AddComponent<CountingLevel>().counts = &counts[i];
        });
    }
    LevelAsset asset;
    asset.levelsList = {&templates[0], &templates[1]};
    LevelController& controller = rt.scene().CreateObject("LevelController").AddComponent<LevelController>();
    controller.currentMapAsset = &asset;

    controller.OnLevelLoad(1);
    ASSERT_TRUE(controller.level);
    // A second handle to the first level, kept because controller.level moves on to the next one.
    const engine::Ref<Level> first = controller.level;
    EXPECT_EQ(first->transform().Parent(), &controller.transform());
    EXPECT_EQ(counts[0].inits, 1);

    controller.OnLevelLoad(2);
    rt.RunFrames(1);
    EXPECT_EQ(counts[0].clears, 1);
    EXPECT_FALSE(first.Alive());
    ASSERT_TRUE(controller.level);
    EXPECT_EQ(counts[1].inits, 1);

    controller.DestroyCurrentLevel();
    EXPECT_FALSE(controller.level);
    EXPECT_EQ(counts[1].clears, 1);
}

}  // namespace
