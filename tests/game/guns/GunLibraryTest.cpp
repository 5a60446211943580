// The gun folder: models named after their files, editions laid over their bases with their own
// palette and patterns, the eleven cartridges as the pool's rows, the catalogue linked to its
// templates, and a gun of the shipped content handled from empty to firing by touches alone.
#include "game/guns/GunLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/SpriteRenderer.h"
#include "game/framework/ItemBullet.h"
#include "game/guns/BenchGun.h"
#include "game/guns/controllers/AutomaticController.h"
#include "game/guns/parts/FireSelector.h"
#include "game/guns/parts/UziReloadPart.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder seeded with the shipped effects and cartridges files, so a test adds only the
// model files it is about. Load reads what is on disk at the time of the call, so Write has to
// come first. Each instance has its own folder, and a file left by one case can't reach the next.
struct GunFolder {
    testsupport::TempDir dir{"armory-guns"};

    GunFolder() {
        // The four parent_path calls strip the file name, then guns, game and tests, and land on
        // the folder that holds both tests and content. Moving this source file to another depth
        // needs a different number of them.
        const fs::path shipped = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content" / "guns";
        fs::copy_file(shipped / GunLibrary::kEffectsFile, dir.path() / GunLibrary::kEffectsFile);
        fs::copy_file(shipped / GunLibrary::kCartridgesFile, dir.path() / GunLibrary::kCartridgesFile);
    }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a following Load sees the whole text. Writing a name a second time replaces the earlier
        // content.
        std::ofstream(dir.path() / name) << text;
    }
    [[nodiscard]] GunLibrary::LoadResult Load() const { return GunLibrary::Load(dir.path()); }
};

// The bench gun with a palette slot on its body, as a base model's file.
std::string BaseModel() {
    std::string json = testsupport::BenchGunJson("Ak47Controller", "UmpLock");
    const std::string plain = R"("fill": "#808080")";
    // Only the first grey fill is swapped for the slot. If the bench JSON no longer holds that
    // exact text, find returns npos and replace throws, so the helper can't quietly return a model
    // without the slot.
    json.replace(json.find(plain), plain.size(), R"("fill": "$steel")");
    // Replacing zero characters is an insertion: the palette goes in just before the cartridge
    // key, and its trailing comma keeps the JSON valid.
    json.replace(json.find(R"("cartridge")"), 0, R"("palette": {"steel": "#404040"}, )");
    return json;
}

TEST(GunLibraryTest, TheShippedFolderLinksEveryTemplateToItsModelAndGivesThePoolElevenCartridges) {
    const app::LoadedContent& content = testsupport::ShippedContent();
    const std::vector<PoolData> rows = content.guns->PoolRows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kPoolTypeCount));
    // Equal pointers collapse in the set, so its size matches the row count below only if no two
    // cartridges share a prefab.
    std::set<const engine::Prefab*> distinct;
    for (const PoolData& row : rows) {
        EXPECT_EQ(row.prefab, content.guns->Cartridge(row.poolType));
        EXPECT_EQ(row.prefab->Name(), PoolTypeName(row.poolType));
        distinct.insert(row.prefab);
    }
    EXPECT_EQ(distinct.size(), rows.size());
    for (const GunData& data : content.catalogue->Guns().dataList) {
        const GunTemplate* gun = content.guns->Find(data.gunType);
        // Compares addresses, not contents: the catalogue must point at the library's own prefab.
        // A model without a template must have a null simulator prefab, so a stale link fails as
        // well.
        EXPECT_EQ(data.gunPrefab.simulator, gun != nullptr ? &gun->Prefab() : nullptr) << GunTypeName(data.gunType);
    }
}

TEST(GunLibraryTest, AnEditionKeepsItsBasesShapesWithItsOwnColoursAndPatterns) {
    GunFolder folder;
    folder.Write("ak47.json", BaseModel());
    // The edition restates just the one palette slot and adds a single rectangle over the body;
    // its nodes, positions and colliders have to come from ak47.
    folder.Write("ak47lava.json", R"({"base": "ak47", "palette": {"steel": "#101010"},
        "patterns": {"body": [{"type": "rect", "rect": [10, 10, 20, 20], "fill": "#ff6020"}]}})");
    const GunLibrary::LoadResult loaded = folder.Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const GunTemplate& base = *loaded.library->Find(GunType::AK47);
    const GunTemplate& edition = *loaded.library->Find(GunType::AK47LAVA);
    // Has to stop the test on a mismatch, because the loop below indexes both node lists with the
    // same i.
    ASSERT_EQ(base.Nodes().size(), edition.Nodes().size());
    for (std::size_t i = 0; i < base.Nodes().size(); ++i) {
        EXPECT_EQ(base.Nodes()[i].name, edition.Nodes()[i].name);
        EXPECT_EQ(base.Nodes()[i].position, edition.Nodes()[i].position);
        EXPECT_EQ(base.Nodes()[i].collider.has_value(), edition.Nodes()[i].collider.has_value());
    }
    const auto body = [](const GunTemplate& gun) {
        for (const GunTemplate::Node& node : gun.Nodes()) {
            if (node.name == "body") {
                return node.sprite;
            }
        }
        // The cast gives this return the same type as node.sprite; a bare nullptr would make the
        // lambda's deduced return types disagree.
        return static_cast<const engine::VectorSprite*>(nullptr);
    };
    // One pattern shape adds one layer to those of the base. The slot checks that follow show that
    // #101010 replaced #404040 in the edition while the base kept its own colour.
    EXPECT_EQ(body(base)->Layers().size() + 1, body(edition)->Layers().size());
    EXPECT_EQ(body(base)->Slots()[0].second, engine::Color::FromHex(0x404040));
    EXPECT_EQ(body(edition)->Slots()[0].second, engine::Color::FromHex(0x101010));
}

TEST(GunLibraryTest, AFolderFaultNamesTheFile) {
    struct Case {
        const char* file;
        std::string text;
        std::string expected;
    };
    // Each expected text runs from the file name through the JSON path to the problem. The last
    // case stops after the file name, since the rest of a syntax error is the parser's wording.
    const Case cases[] = {
        {"ak-47.json", BaseModel(), "ak-47.json: (top): the file must be named after a gun model in lower case"},
        {"AK47.json", BaseModel(), "AK47.json: (top): the file must be named after a gun model in lower case"},
        {"ak47lava.json", R"({"base": "m4a1"})", "ak47lava.json: base: \"m4a1\" is no base model's template"},
        {"ak47lava.json", R"({"base": "ak47", "patterns": {"stock": []}})",
         "ak47lava.json: patterns.stock: the base has no object named \"stock\""},
        {"ak47lava.json", R"({"base": "ak47", "sprites": {}})", "ak47lava.json: sprites: unknown member"},
        {"ak47.json", "{\"controller\": ", "ak47.json: "},
    };
    for (const Case& c : cases) {
        GunFolder folder;
        // Editions need a sound base beside them, so that the fault under test is the one
        // reported. When the case itself is ak47.json, its broken text takes that place.
        if (std::string(c.file) != "ak47.json") {
            folder.Write("ak47.json", BaseModel());
        }
        folder.Write(c.file, c.text);
        const GunLibrary::LoadResult loaded = folder.Load();
        EXPECT_FALSE(loaded.Ok()) << c.file;
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }

    GunFolder missing;
    fs::remove(missing.dir.path() / GunLibrary::kCartridgesFile);
    // This file lists bulletM9 alone, and the error must name the absent bulletDE. The folder
    // holds no gun models, so the complaint comes from the cartridges file.
    std::ofstream(missing.dir.path() / GunLibrary::kCartridgesFile) << R"({"bulletM9": {"sprite": {}}})";
    EXPECT_NE(missing.Load().error.find("cartridges.json: bulletDE: missing"), std::string::npos)
        << missing.Load().error;
}

// Every automatic model of the shipped content from empty to firing, by touches alone: the router
// casts from the camera onto each part's collider as the player would, so a collider that covers
// another part's place fails here.
class TouchesAlone : public ::testing::TestWithParam<GunType> {};

TEST_P(TouchesAlone, FromEmptyToFiring) {
    testsupport::SimulatorRig rig;
    // The selector marks the automatic family. A listed model without one is reported as skipped,
    // not failed.
    if (rig.Spawn(GetParam()).object().GetComponentInChildren<FireSelector>() == nullptr) {
        GTEST_SKIP() << "not of the automatic family";
    }
    GunBase& gun = *rig.Mode().Gun();
    const auto part = [&](const char* name) -> engine::SceneObject& {
        engine::SceneObject* found = nullptr;
        for (GunElementBase* element : gun.object().GetComponentsInChildren<GunElementBase>()) {
            if (element->object().Name() == name) {
                found = &element->object();
            }
        }
        EXPECT_NE(found, nullptr) << name;
        return *found;
    };
    const auto touch = [&](const char* name) {
        // The screen point is worked out anew at each touch, so a part that has moved is still hit
        // where it now is. The press lasts one frame, and the 0.3 s after it leaves time for the
        // part's motion before the next step.
        rig.Hold(rig.ScreenPointOf(part(name)), 1);
        rig.Seconds(0.3);
    };

    touch("magazine");
    EXPECT_EQ(gun.bulletCount, gun.gunData.gunConfig.maxBullet);

    // The handle pulled down the screen, past its back position, and let go.
    engine::Vector2 at = rig.ScreenPointOf(part("reloadPart"));
    rig.rt.input().QueuePointerDown(at);
    rig.rt.RunFrames(1);
    // Twenty moves of 40 pixels make an 800 pixel pull. Each is followed by a frame of its own, so
    // the router passes it on as a separate drag instead of one jump.
    for (int i = 0; i < 20; ++i) {
        at = at + engine::Vector2{0, -40};
        rig.rt.input().QueuePointerMove(at);
        rig.rt.RunFrames(1);
    }
    rig.rt.input().QueuePointerUp(at);
    rig.rt.RunFrames(1);
    rig.Seconds(0.5);
    // Racking comes after the magazine, because on several of these models a magazine change
    // clears the chamber and the handle would have to be pulled again.
    EXPECT_TRUE(part("reloadPart").GetComponent<UziReloadPart>()->isLoadBullet);

    touch("lock");
    // A fresh selector is on None, which refuses to fire; one press takes it to Single, and a
    // second would take it to Auto.
    EXPECT_EQ(part("lock").GetComponent<FireSelector>()->fireType, FireType::Single);

    const float before = gun.bulletCount;
    touch("trigger");
    // In Single, one press costs exactly one bullet, which shows that the magazine, handle and
    // selector all agreed to the shot.
    EXPECT_EQ(gun.bulletCount, before - 1);
}

INSTANTIATE_TEST_SUITE_P(AutomaticModels, TouchesAlone,
                         ::testing::Values(GunType::UZI, GunType::MP5, GunType::UMP9, GunType::VECTOR,
                                           GunType::VECTORZODIAC, GunType::M4A1, GunType::M4A1PALADIN, GunType::AK47,
                                           GunType::AK47LAVA, GunType::SCARL, GunType::SCARLEGYPT, GunType::XM8,
                                           GunType::XM8COMICS),
                         [](const ::testing::TestParamInfo<GunType>& model) {
                             // The model's name becomes the test's suffix in place of an index, so
                             // it must be unique in the list and use only characters that
                             // GoogleTest accepts in names.
                             return std::string(GunTypeName(model.param));
                         });

}  // namespace
