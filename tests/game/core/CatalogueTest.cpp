// The shipped catalogue loads whole, and every kind of fault in a catalogue file stops loading
// with one message naming the file, the JSON path and the problem.
#include "game/core/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/ClipLibrary.h"
#include "engine/JsonRecord.h"

namespace {

using engine::OrderedJson;
using testsupport::ReadFile;
using testsupport::TempDir;

std::filesystem::path ContentFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content";
}

// The sounds are read once for the whole suite; their synthesis is never waited for.
class CatalogueTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        clips = new engine::ClipLibrary();
        ASSERT_TRUE(clips->Load(ContentFolder() / "sounds").Ok());
    }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    static inline engine::ClipLibrary* clips = nullptr;
};

TEST_F(CatalogueTest, TheShippedCatalogueLoads) {
    const Catalogue::LoadResult result = Catalogue::Load(ContentFolder(), *clips);
    ASSERT_TRUE(result.Ok()) << result.error;
    Catalogue& catalogue = *result.catalogue;

    GunAsset& guns = catalogue.Guns();
    ASSERT_EQ(guns.GetCount(), kGunTypeCount);
    for (int i = 0; i < guns.GetCount(); ++i) {
        const GunData& gun = *guns.GetItem(i);
        EXPECT_EQ(static_cast<int>(gun.gunType), i) << "the gun list follows the models' order";
        EXPECT_FALSE(gun.gunInfo.gunName.empty());
        EXPECT_FALSE(gun.gunInfo.gunContent.empty());
        for (const engine::AudioClip* clip :
             {&gun.gunSound.shoot, &gun.gunSound.reloadIn, &gun.gunSound.reloadOut, &gun.gunSound.empty,
              &gun.gunSound.dragPress, &gun.gunSound.dragRelease, &gun.gunSound.switchClip}) {
            EXPECT_TRUE(clip->IsValid()) << gun.gunInfo.gunName;
        }
    }
    // The decorated editions start locked; every base model is open.
    std::vector<GunType> locked;
    for (const GunData* gun : guns.GetListDataLock()) {
        locked.push_back(gun->gunType);
    }
    EXPECT_EQ(locked, (std::vector<GunType>{GunType::DEABSTRACT, GunType::M4A1PALADIN, GunType::AK47LAVA,
                                            GunType::SCARLEGYPT, GunType::XM8COMICS, GunType::BARRETTM99JUSTICE,
                                            GunType::AWMHALLOWEEN, GunType::M2DIABLO, GunType::VECTORZODIAC}));
    const GunData& de = *guns.GetData(GunType::DE);
    EXPECT_EQ(de.gunInfo.gunName, "DE .50");
    EXPECT_EQ(de.gunConfig.maxBullet, 7);
    EXPECT_FLOAT_EQ(guns.GetData(GunType::VECTOR)->gunConfig.fireRate, 0.05f);
    EXPECT_EQ(guns.GetData(GunType::AWM)->gunSound.dragPress.Name(), "bolt_pull");

    ShootingRangeAsset& range = catalogue.ShootingRange();
    std::vector<GunType> order;
    for (const ShootingRangeContent& content : range.dataList) {
        order.push_back(content.gunType);
        ASSERT_EQ(content.gunChallenge.listChanllenges.size(), 10U);
        EXPECT_TRUE(content.clipGunShoot.IsValid());
        const auto& levels = content.gunChallenge.listChanllenges;
        EXPECT_TRUE(levels[0].isUnlocked);
        EXPECT_EQ(levels[0].maxTime, 0) << "the first level has no countdown";
        for (std::size_t i = 1; i < levels.size(); ++i) {
            EXPECT_FALSE(levels[i].isUnlocked);
            EXPECT_GT(levels[i].distance, levels[i - 1].distance);
        }
        EXPECT_EQ(levels[9].distance, 150);
        EXPECT_EQ(levels[9].point, 60);
        EXPECT_EQ(levels[9].maxBullet, 10);
    }
    EXPECT_EQ(order, (std::vector<GunType>{GunType::M9, GunType::DE, GunType::ANACONDA, GunType::UZI, GunType::MP5,
                                           GunType::UMP9, GunType::VECTOR, GunType::M4A1, GunType::AK47, GunType::SCARL,
                                           GunType::AWM, GunType::BARRETTM99}));
    const std::vector<GameAsset*> assets = catalogue.AssetsList();
    EXPECT_EQ(assets, (std::vector<GameAsset*>{&guns, &range}));
}

struct Fault {
    const char* name;
    const char* file;  // which of the two files is changed
    std::function<void(OrderedJson&)> change;
    const char* where;              // the JSON path and the problem, as the message gives them
    const char* shownIn = nullptr;  // the file the message names, when not the changed one
};

class CatalogueFaultTest : public CatalogueTest, public testing::WithParamInterface<Fault> {};

TEST_P(CatalogueFaultTest, NamesTheFileThePathAndTheProblem) {
    const Fault& fault = GetParam();
    TempDir dir("armory-catalogue");
    std::filesystem::create_directories(dir.path() / "catalogue");
    for (const char* file : {"guns.json", "range.json"}) {
        std::string text = ReadFile(ContentFolder() / "catalogue" / file);
        if (std::string(file) == fault.file) {
            std::string error;
            OrderedJson json = engine::ParseJson(text, error).value();
            fault.change(json);
            text = json.dump();
        }
        std::ofstream(dir.path() / "catalogue" / file) << text;
    }
    const Catalogue::LoadResult result = Catalogue::Load(dir.path(), *clips);
    EXPECT_FALSE(result.Ok());
    const char* named = fault.shownIn != nullptr ? fault.shownIn : fault.file;
    const std::string expected = (dir.path() / "catalogue" / named).string() + ": " + fault.where;
    EXPECT_EQ(result.error.substr(0, expected.size()), expected) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CatalogueFaultTest,
    testing::Values(
        Fault{"UnknownGunType", "guns.json", [](OrderedJson& j) { j["guns"][2]["gunType"] = "M10"; },
              "guns[2].gunType: unknown gun type \"M10\""},
        Fault{"DuplicateGun", "guns.json", [](OrderedJson& j) { j["guns"][1]["gunType"] = "M9"; },
              "guns[1].gunType: gun \"M9\" is listed twice"},
        Fault{"MissingField", "guns.json", [](OrderedJson& j) { j["guns"][3].erase("fireRate"); },
              "guns[3].fireRate: missing"},
        Fault{"WrongType", "guns.json", [](OrderedJson& j) { j["guns"][0]["maxBullet"] = "15"; },
              "guns[0].maxBullet: expected an integer"},
        Fault{"UnknownSound", "guns.json", [](OrderedJson& j) { j["guns"][5]["gunSound"]["shoot"] = "shot_laser"; },
              "guns[5].gunSound.shoot: unknown sound \"shot_laser\""},
        Fault{"NegativeCount", "range.json", [](OrderedJson& j) { j["levelSets"]["standard"][4]["maxBullet"] = -1; },
              "levelSets.standard[4].maxBullet: must not be negative"},
        Fault{"DuplicateRangeGun", "range.json", [](OrderedJson& j) { j["guns"][3]["gunType"] = "DE"; },
              "guns[3].gunType: gun \"DE\" is listed twice"},
        Fault{"UnknownLevelSet", "range.json", [](OrderedJson& j) { j["guns"][0]["levels"] = "hard"; },
              "guns[0].levels: no level set \"hard\""},
        Fault{"RangeGunNotInTheGunList", "guns.json",
              [](OrderedJson& j) { j["guns"].erase(18); },  // AWM, which the range still lists
              "guns[10].gunType: gun \"AWM\" is not in catalogue/guns.json", "range.json"},
        Fault{"UnknownMember", "range.json", [](OrderedJson& j) { j["guns"][0]["clipGunShot"] = "shot_pistol"; },
              "guns[0].clipGunShot: unknown member"}),
    [](const testing::TestParamInfo<Fault>& param) { return param.param.name; });

TEST_F(CatalogueTest, AMalformedOrMissingFileIsNamed) {
    TempDir dir("armory-catalogue");
    std::filesystem::create_directories(dir.path() / "catalogue");
    std::ofstream(dir.path() / "catalogue" / "guns.json") << ReadFile(ContentFolder() / "catalogue" / "guns.json");
    const std::filesystem::path range = dir.path() / "catalogue" / "range.json";

    Catalogue::LoadResult result = Catalogue::Load(dir.path(), *clips);
    EXPECT_EQ(result.error, range.string() + ": cannot be read");

    std::ofstream(range) << R"({"levelSets": {"standard": [)";
    result = Catalogue::Load(dir.path(), *clips);
    EXPECT_EQ(result.error.rfind(range.string() + ": not valid JSON", 0), 0U) << result.error;
}

}  // namespace
