// A plain test gun: one template of the automatic family whose controller and selector classes
// a test chooses, with a body, a box magazine, a charging handle and its bolt, a selector, a
// trigger, the ejection markers and both effects. The gun tests use it where the mechanics, not
// a model's drawing, are what is tested.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/JsonRecord.h"
#include "game/guns/GunTemplate.h"
#include "game/modes/simulator/SimulatorRig.h"

namespace testsupport {

inline std::string BenchGunJson(const std::string& controller, const std::string& selector) {
    const std::string box = R"({"size": [100, 50], "layers": [{"type": "rect", "rect": [0, 0, 100, 50], "fill": "#808080"}]})";
    const std::string selectorValues =
        selector == "UmpLock" ? R"("tfSelector": "lock", "offsetZ": 25)" : R"("tfSelector": "lock", "offsetX": 0.075)";
    return R"({
      "controller": {"class": ")" + controller + R"(", "gunBody": "gunBody", "tfScale": "tfScale",
                     "gunElementList": ["magazine", "reloadPart", "lock", "trigger"],
                     "hitchTime": 0.05, "rehitchTime": 0.2, "fxFire": "fxFire", "fxSmoke": "fxSmoke"},
      "cartridge": "bulletAk",
      "objects": [{"name": "tfScale", "scale": 1.5, "children": [{"name": "gunBody", "children": [
        {"name": "body", "sprite": )" + box + R"(},
        {"name": "magIn", "position": [0.5, -0.5]},
        {"name": "magOut", "position": [0.5, -1.5]},
        {"name": "magazine", "position": [0.5, -1.5], "sprite": )" + box + R"(, "collider": "sprite",
         "part": {"class": "UziMagazine", "tfMagazine": "magazine", "tfEndPos": "magIn", "tfStartPos": "magOut"}},
        {"name": "bolt", "position": [1.0, 0.3]},
        {"name": "reloadRoot", "position": [3.7, 0.6], "children": [
          {"name": "reloadPart", "position": [-2.2, 0], "collider": {"center": [0, 0], "size": [0.6, 0.5]},
           "part": {"class": "UziReloadPart", "tfBulletPos": "tfBulletPos", "tfBulletEndPos": "tfBulletEndPos",
                    "tfCharging": "bolt"}}]},
        {"name": "ejector", "position": [1.0, 0.3], "children": [
          {"name": "tfBulletPos"}, {"name": "tfBulletEndPos", "position": [2.0, -1.0]}]},
        {"name": "lock", "position": [-0.5, 0.0], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": ")" + selector + R"(", )" + selectorValues + R"(}},
        {"name": "trigger", "position": [-1.5, -0.6], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": "UziTrigger"}},
        {"name": "fxFire", "position": [-3, 0.2], "particles": {"bursts": [[0, 1]], "lifetime": 0.05, "max": 4}},
        {"name": "fxSmoke", "position": [-3, 0.2], "particles": {"bursts": [[0, 3]], "lifetime": 1, "max": 16}}
      ]}]}]
    })";
}

// The bench gun's template and the catalogue record that spawns it.
struct BenchGun {
    std::unique_ptr<GunTemplate> gun;
    GunData data;

    BenchGun(const std::string& controller, const std::string& selector, float fireRate = 0.1f, int maxBullet = 30) {
        std::string error;
        const auto json = engine::ParseJson(BenchGunJson(controller, selector), error);
        EXPECT_TRUE(json.has_value()) << error;
        static const ParticlePresets kNoPresets;
        GunTemplate::LoadResult loaded = GunTemplate::Read(*json, "bench.json", "bench", kNoPresets);
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        gun = std::move(loaded.gun);
        gun->SetCartridgePrefab(ShippedContent().guns->Cartridge(PoolType::bulletAk));
        data = GunDataOf(GunType::AK47);
        data.gunConfig.fireRate = fireRate;
        data.gunConfig.maxBullet = maxBullet;
        data.gunPrefab.simulator = &gun->Prefab();
    }
};

}  // namespace testsupport
