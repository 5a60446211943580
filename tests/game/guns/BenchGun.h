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

// Composes gun descriptions as JSON text around class names the test picks, and turns them into
// templates a test can spawn. A text function splices the names into raw strings; BenchTemplate
// parses the result, reads a GunTemplate from it, gives it a cartridge and points a copied GunData
// at its prefab. BenchGun and BenchFamily add only the choice of text, catalogue record and
// default values. The class names go in unescaped, and the parts refer to objects by name, so a
// renamed object must be renamed in the parts that use it too.
inline std::string BenchGunJson(const std::string& controller, const std::string& selector) {
    const std::string box = R"({"size": [100, 50], "layers": [{"type": "rect", "rect": [0, 0, 100, 50], "fill": "#808080"}]})";
    // The value names depend on the selector class: UmpLock gets offsetZ 25, and all other classes
    // get offsetX 0.075. The text ends without a comma because the closing brace of the part
    // follows it directly.
    const std::string selectorValues =
        selector == "UmpLock" ? R"("tfSelector": "lock", "offsetZ": 25)" : R"("tfSelector": "lock", "offsetX": 0.075)";
    // Positions are relative to the parent object. The magazine starts at (0.5, -1.5), the same
    // place as magOut, so the gun begins with it out. reloadPart sits at 3.7 - 2.2 = 1.5 along x
    // in gunBody, and tfBulletEndPos at (1.0 + 2.0, 0.3 - 1.0) = (3.0, -0.7), all before tfScale
    // enlarges it by 1.5.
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

// A bench template read from its text, and a copy of a model's catalogue record that spawns it.
struct BenchTemplate {
    // Owns the template whose prefab data.gunPrefab.simulator points to, so this object must
    // outlive every use of data for spawning.
    std::unique_ptr<GunTemplate> gun;
    GunData data;

    BenchTemplate(const std::string& text, GunType record, float fireRate, int maxBullet) {
        std::string error;
        const auto json = engine::ParseJson(text, error);
        // The parser's message is streamed into the failure, so a slip in the spliced text shows
        // up in the test output.
        EXPECT_TRUE(json.has_value()) << error;
        // One empty preset table serves all bench templates and lasts until the program ends. With
        // no presets to name, the texts spell out their particle values themselves.
        static const ParticlePresets kNoPresets;
        GunTemplate::LoadResult loaded = GunTemplate::Read(*json, "bench.json", "bench", kNoPresets);
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        gun = std::move(loaded.gun);
        // The cartridge is the bulletAk one whatever record is passed, matching the "cartridge"
        // entry in both texts.
        gun->SetCartridgePrefab(ShippedContent().guns->Cartridge(PoolType::bulletAk));
        data = GunDataOf(record);
        // Only the fire rate, magazine size and simulator prefab are replaced; everything else
        // keeps the value of the chosen record.
        data.gunConfig.fireRate = fireRate;
        data.gunConfig.maxBullet = maxBullet;
        data.gunPrefab.simulator = &gun->Prefab();
    }
};

// The automatic bench gun with the controller and selector a test chooses.
struct BenchGun : BenchTemplate {
    // With the defaults, a gun has the AK47 record with a fire rate of 0.1 and 30 rounds.
    BenchGun(const std::string& controller, const std::string& selector, float fireRate = 0.1f, int maxBullet = 30)
        : BenchTemplate(BenchGunJson(controller, selector), GunType::AK47, fireRate, maxBullet) {}
};

// The handgun, sniper and belt families of the bench gun, each with its own parts.
inline std::string BenchFamilyJson(const std::string& family) {
    // Each branch below fills in two pieces, the controller and the object list; the effects and
    // the outer frame are then added once for all families.
    const std::string box = R"({"size": [100, 50], "layers": [{"type": "rect", "rect": [0, 0, 100, 50], "fill": "#808080"}]})";
    // Has no comma at either end, so each branch writes its class before it and its gunElementList
    // after it, with the commas between.
    const std::string head = R"("gunBody": "gunBody", "tfScale": "tfScale", "hitchTime": 0.05, "rehitchTime": 0.2,
                                "fxFire": "fxFire", "fxSmoke": "fxSmoke")";
    const std::string effects = R"(
        {"name": "fxFire", "position": [-3, 0.2], "particles": {"bursts": [[0, 1]], "lifetime": 0.05, "max": 4}},
        {"name": "fxSmoke", "position": [-3, 0.2], "particles": {"bursts": [[0, 3]], "lifetime": 1, "max": 16}})";
    // MAGAZINE here and SLIDE below stand for class names to be filled in. Both pieces end in a
    // comma so that further objects can follow.
    const std::string magazine = R"(
        {"name": "magIn", "position": [0.5, -0.5]},
        {"name": "magOut", "position": [0.5, -1.5]},
        {"name": "magazine", "position": [0.5, -1.5], "sprite": )" + box + R"(, "collider": "sprite",
         "part": {"class": "MAGAZINE", "tfMagazine": "magazine", "tfEndPos": "magIn", "tfStartPos": "magOut"}},)";
    const std::string slide = R"(
        {"name": "reloadRoot", "position": [3.7, 0.6], "children": [
          {"name": "reloadPart", "position": [-2.2, 0], "collider": {"center": [0, 0], "size": [0.6, 0.5]},
           "part": {"class": "SLIDE", "tfBulletPos": "tfBulletPos", "tfBulletEndPos": "tfBulletEndPos"}}]},
        {"name": "ejector", "position": [1.0, 0.3], "children": [
          {"name": "tfBulletPos"}, {"name": "tfBulletEndPos", "position": [2.0, -1.0]}]},)";
    // Replaces the first occurrence only and works on its own copy, so the shared piece stays as
    // it was. The word must be present: otherwise find returns npos and replace throws
    // std::out_of_range.
    const auto with = [](std::string text, const std::string& what, const std::string& by) {
        text.replace(text.find(what), what.size(), by);
        return text;
    };
    std::string objects;
    std::string controller;
    if (family == "M9" || family == "DE") {
        // The DE differs from the M9 by one more part: backTrigger becomes a fifth entry of the
        // element list, an object of its own and a value of the trigger. The list is left open
        // until the branch on de closes it.
        const bool de = family == "DE";
        controller = R"({"class": ")" + family + R"(Controller", )" + head +
                     R"(, "gunElementList": ["magazine", "reloadPart", "lock", "trigger")" +
                     (de ? R"(, "backTrigger"])" : "]") + "}";
        // Part classes are formed from the family name: "DE" gives DEMagazine, DEReloadPart,
        // DELock and DETrigger.
        objects = with(magazine, "MAGAZINE", family + "Magazine") + with(slide, "SLIDE", family + "ReloadPart") +
                  R"(
        {"name": "lock", "position": [-0.5, 0.0], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": ")" + family + R"(Lock"}},
        {"name": "trigger", "position": [-1.5, -0.6], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": ")" + family + R"(Trigger")" + (de ? R"(, "backTrigger": "backTrigger")" : "") + R"(}},)" +
                  (de ? R"(
        {"name": "backTrigger", "position": [2.5, 0.5], "rotation": -40,
         "collider": {"center": [0, 0], "size": [0.5, 0.5]}, "part": {"class": "DEBackTrigger"}},)"
                      : "");
    } else if (family == "ANACONDA") {
        controller = R"({"class": "AnacondaController", )" + head +
                     R"(, "gunElementList": ["magazine", "backTrigger", "trigger"]})";
        // The cylinder is a child of the magazine object, and its trigger is the M9Trigger class.
        // The speed loader's two sprite names are defined in the "sprites" block of the final
        // text.
        objects = R"(
        {"name": "cylinderOut", "position": [0.5, -1.0]},
        {"name": "magazine", "position": [0.5, 0], "collider": {"center": [0, 0], "size": [0.8, 0.8]},
         "part": {"class": "AnacondaMagazine", "tfRotate": "cylinder", "tfDrop": "cylinderOut",
                  "bulletMag": "speedLoader", "backTrigger": "backTrigger"},
         "children": [{"name": "cylinder"}]},
        {"name": "speedLoader", "position": [-1.5, -1.0], "sprite": "loaderFull",
         "part": {"class": "AnacondaBulletMag", "targetPosX": 0.5, "duration": 0.3,
                  "spriteFullbullet": "loaderFull", "spriteEmptybullet": "loaderEmpty"}},
        {"name": "backTrigger", "position": [2.5, 0.5], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": "AnacondaBackTrigger"}},
        {"name": "trigger", "position": [-1.5, -0.6], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": "M9Trigger"}},)";
    } else if (family == "AWM" || family == "BarrettM99") {
        // The two families differ only in the controller class; their parts are identical, and
        // neither has a selector.
        controller = R"({"class": ")" + family + R"(Controller", )" + head +
                     R"(, "gunElementList": ["magazine", "reloadPart", "trigger"]})";
        objects = with(magazine, "MAGAZINE", "UziMagazine") + with(slide, "SLIDE", "AWMReloadPart") + R"(
        {"name": "trigger", "position": [-1.5, -0.6], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": "AWMTrigger", "rotateSpeed": 0.08}},)";
    } else {  // the belt-fed M2
        // Reached by any name not matched above, so a misspelt family also yields this gun. It is
        // the one branch that sets a fireType.
        controller = R"({"class": "M2Controller", )" + head +
                     R"(, "fireType": "Auto", "gunElementList": ["magazine", "reloadPart", "trigger"]})";
        // The reload part starts at rotation 60, equal to its own targetAngle.
        objects = R"(
        {"name": "belt", "position": [0.5, -2.0]},
        {"name": "magazine", "position": [0.5, -1.2], "collider": {"center": [0, 0], "size": [0.6, 0.6]},
         "part": {"class": "M2Magazine", "container": "belt", "reloadPart": "reloadPart", "reloadSpeed": 1.0,
                  "offsetYBullet": 0.1, "targetPosYBulletsContainer": 1.0}},
        {"name": "reloadPart", "position": [1.0, 0.6], "rotation": 60, "collider": {"center": [0, 0], "size": [0.6, 0.5]},
         "part": {"class": "M2ReloadPart", "targetAngle": 60, "rotateSpeed": 0.3}},
        {"name": "trigger", "position": [2.5, -0.2], "collider": {"center": [0, 0], "size": [0.5, 0.5]},
         "part": {"class": "UziTrigger"}},)";
    }
    // Every branch leaves a trailing comma, so the effects, which have none, must come last to
    // keep the JSON array valid.
    objects += effects;
    return R"({"controller": )" + controller + R"(, "cartridge": "bulletAk",
      "sprites": {"loaderFull": )" + box + R"(, "loaderEmpty": )" + box + R"(},
      "objects": [{"name": "tfScale", "scale": 1.5, "children": [{"name": "gunBody", "children": [
        {"name": "body", "sprite": )" + box + R"(},)" + objects + R"(
      ]}]}]})";
}

// A bench gun of one of those families.
struct BenchFamily : BenchTemplate {
    // All families share the M9 record, so differences between them come from the template and not
    // from the catalogue.
    explicit BenchFamily(const std::string& family, float fireRate = 0.1f, int maxBullet = 12)
        : BenchTemplate(BenchFamilyJson(family), GunType::M9, fireRate, maxBullet) {}
};

}  // namespace testsupport
