// Templates: a copy is made, created and wired by the time Instantiate returns, whatever build
// is open around the call, while that build's own objects keep waiting for it to close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ObjectPool.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

// Records its hooks as "name:hook" and, when told, spawns a template from its OnCreate and
// notes what the copy had been through when the spawn returned.
struct Part : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    ObjectPool* pool = nullptr;
    const Prefab* spawns = nullptr;
    Part(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}

    void OnCreate() override {
        log->push_back(name + ":create");
        if (spawns != nullptr) {
            Transform& copy =
                pool != nullptr ? pool->Spawn(*spawns) : spawns->Instantiate(object().scene()).transform();
            log->push_back(name + ":spawned " + copy.object().Name());
        }
    }
    void OnEnable() override { log->push_back(name + ":enable"); }
};

struct PrefabTest : ::testing::Test {
    std::vector<std::string> log;
    Runtime rt;
    ObjectPool& pool = rt.scene().CreateObject("pool").AddComponent<ObjectPool>();

    Prefab Template(const std::string& name, const Prefab* spawns = nullptr, bool throughPool = false) {
        return Prefab{name, [this, name, spawns, throughPool](SceneObject& root) {
                          Part& part = root.AddComponent<Part>(&log, name);
                          part.spawns = spawns;
                          part.pool = throughPool ? &pool : nullptr;
                      }};
    }
};

TEST_F(PrefabTest, ACopyMadeWhileASceneIsBuiltIsCreatedOnReturnAndTheSceneStillWaits) {
    const Prefab casing = Template("casing");
    {
        const BuildScope build(rt.scene());
        rt.scene().CreateObject("gun").AddComponent<Part>(&log, "gun");
        pool.Spawn(casing);
        log.push_back("returned");
        rt.scene().CreateObject("sight").AddComponent<Part>(&log, "sight");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"casing:create", "casing:enable", "returned", "gun:create", "sight:create",
                                             "gun:enable", "sight:enable"}));
}

TEST_F(PrefabTest, ACopyMadeFromAnOnCreateDuringABuildIsCreatedOnReturn) {
    // A scene part spawns a magazine from its OnCreate as the build closes; the magazine spawns
    // its round the same way, once through the pool and once by itself.
    for (const bool throughPool : {true, false}) {
        SCOPED_TRACE(throughPool ? "through a pool" : "a template by itself");
        log.clear();
        const Prefab round = Template("round");
        const Prefab magazine = Template("magazine", &round, throughPool);
        {
            const BuildScope build(rt.scene());
            Part& gun = rt.scene().CreateObject("gun").AddComponent<Part>(&log, "gun");
            gun.spawns = &magazine;
            gun.pool = throughPool ? &pool : nullptr;
            rt.scene().CreateObject("sight").AddComponent<Part>(&log, "sight");
        }
        EXPECT_EQ(log, (std::vector<std::string>{"gun:create", "magazine:create", "round:create", "round:enable",
                                                 "magazine:spawned round", "magazine:enable", "gun:spawned magazine",
                                                 "sight:create", "gun:enable", "sight:enable"}));
    }
}

}  // namespace
