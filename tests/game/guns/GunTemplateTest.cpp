// Reading gun templates: a good one builds a gun whose every reference is wired, and each kind of
// fault stops loading with the file, the JSON path and the problem.
#include "game/guns/GunTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/SpriteRenderer.h"
#include "game/guns/BenchGun.h"
#include "game/guns/controllers/Ak47Controller.h"
#include "game/guns/parts/UmpLock.h"
#include "game/guns/parts/UziMagazine.h"
#include "game/guns/parts/UziReloadPart.h"

namespace {

using engine::OrderedJson;

// Parses the bench gun afresh on each call, so a caller may spoil its copy without touching
// another's.
OrderedJson BenchJson() {
    std::string error;
    return *engine::ParseJson(testsupport::BenchGunJson("Ak47Controller", "UmpLock"), error);
}

// The object of that name in the template's tree.
OrderedJson& Object(OrderedJson& objects, const std::string& name) {
    // Searches depth first and returns a reference into the document itself, so an edit through
    // the result changes the JSON that is later read.
    for (OrderedJson& object : objects) {
        if (object["name"] == name) {
            return object;
        }
        if (object.contains("children")) {
            // A miss inside one branch arrives as an exception. It is swallowed here so that the
            // search goes on with the next sibling.
            try {
                return Object(object["children"], name);
            } catch (const std::out_of_range&) {
            }
        }
    }
    // Reached when neither this list nor anything beneath it has the name. From the outermost call
    // it escapes and fails the test, so a misspelt name in a case can't pass as an edit that did
    // nothing.
    throw std::out_of_range(name);
}

GunTemplate::LoadResult Read(const OrderedJson& json) {
    // The bench gun loads without any presets, so an empty set will do. Being static, it outlives
    // every result that Read returns.
    static const ParticlePresets kNoPresets;
    // The second argument is the file name that error messages must start with; the fault test
    // checks for that prefix.
    return GunTemplate::Read(json, "bench.json", "bench", kNoPresets);
}

TEST(GunTemplateTest, AGoodTemplateBuildsAGunWithEveryReferenceWired) {
    testsupport::SimulatorRig rig;
    testsupport::BenchGun bench("Ak47Controller", "UmpLock");
    GunBase& gun = rig.Spawn(bench.data);
    EXPECT_EQ(gun.object().Name(), "Gun");
    // A cast to a reference throws if the template built another controller class, so the class
    // named in the JSON is checked here too.
    auto& controller = dynamic_cast<Ak47Controller&>(gun);
    // Must stop the test on a wrong count, since the next line reads the first element.
    ASSERT_EQ(controller.gunElementList.size(), 4u);
    EXPECT_EQ(controller.gunElementList[0]->object().Name(), "magazine");
    EXPECT_EQ(controller.gunBody->object().Name(), "gunBody");
    EXPECT_EQ(controller.tfScale->object().Name(), "tfScale");
    EXPECT_FLOAT_EQ(controller.defaultScale, 1.5f);
    EXPECT_TRUE(controller.fxFire);
    EXPECT_TRUE(controller.fxSmoke);
    const auto& magazine = *gun.object().GetComponentInChildren<UziMagazine>();
    EXPECT_EQ(magazine.tfEndPos->object().Name(), "magIn");
    EXPECT_NE(magazine.object().GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(magazine.object().GetComponent<engine::SpriteRenderer>(), nullptr);
    const auto& handle = *gun.object().GetComponentInChildren<UziReloadPart>();
    // Pointer equality: the handle must hold the shipped library's own bulletAk prefab, not an
    // equal one.
    EXPECT_EQ(handle.bulletPrefab, testsupport::ShippedContent().guns->Cartridge(PoolType::bulletAk));
    EXPECT_EQ(handle.tfCharging->object().Name(), "bolt");
    // The handle's rest position on x. The fault table relies on it: with a targetPos of -2.5, a
    // handle at -2.2 already rests at or behind its back position, so a valid target must be
    // greater than -2.2.
    EXPECT_FLOAT_EQ(handle.defaultPosX, -2.2f);
    EXPECT_EQ(gun.object().GetComponentInChildren<UmpLock>()->offsetZ, 25.0f);
}

TEST(GunTemplateTest, EachFaultNamesTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* what;
        // Edits a sound template in place, before it is read.
        std::function<void(OrderedJson&)> spoil;
        std::string expected;  // a part of the message, place and problem
    };
    // Each case breaks one thing in a template that otherwise loads, so the error can be put down
    // to that edit. Most expected texts give only the end of the JSON path, which lets the bench
    // gun's tree be rearranged. The bad sprite case is the exception: it spells out the path to
    // body as the first child of the first child of objects[0], and has to follow if that order
    // changes. List indices count from zero, so gunElementList[2] is the third entry.
    const Case cases[] = {
        {"unknown part class",
         [](OrderedJson& j) { Object(j["objects"], "trigger")["part"]["class"] = "Trigger2000"; },
         "part.class: unknown class \"Trigger2000\""},
        {"a controller as a part",
         [](OrderedJson& j) { Object(j["objects"], "trigger")["part"]["class"] = "M4Controller"; },
         "is a controller, not a part"},
        {"unknown controller", [](OrderedJson& j) { j["controller"]["class"] = "AkController"; },
         "controller.class: unknown class \"AkController\""},
        {"a missing marker", [](OrderedJson& j) { Object(j["objects"], "magazine")["part"].erase("tfEndPos"); },
         "part.tfEndPos: missing"},
        {"a reference to nothing",
         [](OrderedJson& j) { j["controller"]["gunElementList"][2] = "lok"; },
         "controller.gunElementList[2]: no object named \"lok\" in the template"},
        {"a reference to an object without a part",
         [](OrderedJson& j) { j["controller"]["gunElementList"][2] = "body"; },
         "controller.gunElementList[2]: that object carries no gun part"},
        {"effects on an object without particles", [](OrderedJson& j) { j["controller"]["fxFire"] = "body"; },
         "controller.fxFire: that object carries no particles"},
        {"a part without a collider", [](OrderedJson& j) { Object(j["objects"], "trigger").erase("collider"); },
         "collider: missing: a part needs a collider to be touched"},
        {"a handle resting behind its back position",
         [](OrderedJson& j) { Object(j["objects"], "reloadPart")["part"]["targetPos"] = -2.5; },
         "part.targetPos: the part rests at or behind its back position, so it could never be racked"},
        {"a chamber marker off its parent's origin",
         [](OrderedJson& j) { Object(j["objects"], "tfBulletPos")["position"] = {0.1, 0}; },
         "part.tfBulletPos: must sit at its parent's origin, unturned"},
        {"a turned chamber marker", [](OrderedJson& j) { Object(j["objects"], "tfBulletPos")["rotation"] = 30; },
         "part.tfBulletPos: must sit at its parent's origin, unturned"},
        {"a landing marker elsewhere",
         [](OrderedJson& j) { Object(j["objects"], "reloadPart")["part"]["tfBulletEndPos"] = "magIn"; },
         "part.tfBulletEndPos: must be a sibling of tfBulletPos"},
        {"the zoom on the recoiling body", [](OrderedJson& j) { j["controller"]["tfScale"] = "gunBody"; },
         "controller.tfScale: must not be gunBody"},
        {"an unknown value", [](OrderedJson& j) { Object(j["objects"], "magazine")["part"]["speed"] = 2; },
         "part.speed: unknown member of UziMagazine"},
        {"a bad fire type", [](OrderedJson& j) { j["controller"]["fireType"] = "Burst"; },
         "controller.fireType: expected \"None\", \"Single\" or \"Auto\", found \"Burst\""},
        {"a zero duration", [](OrderedJson& j) { j["controller"]["hitchTime"] = 0; },
         "controller.hitchTime: must be above 0"},
        {"a name used twice", [](OrderedJson& j) { Object(j["objects"], "bolt")["name"] = "body"; },
         "name: \"body\" is taken: names are unique"},
        {"an unknown cartridge", [](OrderedJson& j) { j["cartridge"] = "bullet9mm"; },
         "cartridge: unknown cartridge \"bullet9mm\""},
        {"an unknown object member", [](OrderedJson& j) { Object(j["objects"], "body")["colour"] = "#fff"; },
         ".colour: unknown member"},
        {"a bad sprite", [](OrderedJson& j) { Object(j["objects"], "body")["sprite"]["size"] = {0, 10}; },
         "bench.json: objects[0].children[0].children[0].sprite.size"},
    };
    // The unspoiled template has to load first. Otherwise a fault in the bench gun itself would
    // make the failure checks below pass for the wrong reason.
    ASSERT_TRUE(Read(BenchJson()).Ok()) << Read(BenchJson()).error;
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the edits don't pile up and hide one another.
        OrderedJson json = BenchJson();
        c.spoil(json);
        const GunTemplate::LoadResult result = Read(json);
        EXPECT_FALSE(result.Ok()) << c.what;
        // Looks for the text anywhere in the message, because the file name and the outer part of
        // the path come before it.
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.what << ": " << result.error;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test: it gives 0 when the message opens with the file name and npos
        // otherwise.
        EXPECT_EQ(result.error.rfind("bench.json: ", 0), 0u) << c.what << ": " << result.error;
    }
}

}  // namespace
