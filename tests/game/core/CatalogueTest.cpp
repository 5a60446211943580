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

// Takes the path of this source file as the compiler saw it and climbs four levels: the file name,
// then core, game and tests. What is left is the folder that holds both tests and content. The
// count is tied to where this file sits, so moving it to another depth needs another number of
// parent_path calls.
std::filesystem::path ContentFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content";
}

// The sounds are read once for the whole suite; their synthesis is never waited for.
class CatalogueTest : public testing::Test {
protected:
    // GoogleTest calls this once before the first test of a suite, not before each test.
    // CatalogueFaultTest inherits it but is a suite of its own, so the library is built a second
    // time for it, after the teardown of this suite or before its setup.
    static void SetUpTestSuite() {
        clips = new engine::ClipLibrary();
        ASSERT_TRUE(clips->Load(ContentFolder() / "sounds").Ok());
    }
    // Clearing the pointer after the delete leaves no dangling address behind when the other suite
    // that shares this static sets up its own library.
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    // Owned by the suite's setup and teardown. The tests pass it by reference to Catalogue::Load,
    // so it has to be alive for as long as a loaded catalogue is being looked at.
    static inline engine::ClipLibrary* clips = nullptr;
};

// Checks the general shape of the shipped data, without the authored numbers: one gun for each
// type, texts filled in, sounds resolved and both assets listed.
TEST_F(CatalogueTest, TheShippedCatalogueLoads) {
    const Catalogue::LoadResult result = Catalogue::Load(ContentFolder(), *clips);
    ASSERT_TRUE(result.Ok()) << result.error;
    Catalogue& catalogue = *result.catalogue;

    GunAsset& guns = catalogue.Guns();
    // Fatal on a mismatch, because the loop below relies on the list having one entry for each gun
    // type.
    ASSERT_EQ(guns.GetCount(), kGunTypeCount);
    for (int i = 0; i < guns.GetCount(); ++i) {
        const GunData& gun = *guns.GetItem(i);
        // The enum value has to equal the position in the list. AWM, for example, is type 18 and
        // must be entry 18.
        EXPECT_EQ(static_cast<int>(gun.gunType), i) << "the gun list follows the models' order";
        EXPECT_FALSE(gun.gunInfo.gunName.empty());
        EXPECT_FALSE(gun.gunInfo.gunContent.empty());
        // Goes through the addresses of the seven clips, so one check covers them without copying
        // a clip.
        for (const engine::AudioClip* clip :
             {&gun.gunSound.shoot, &gun.gunSound.reloadIn, &gun.gunSound.reloadOut, &gun.gunSound.empty,
              &gun.gunSound.dragPress, &gun.gunSound.dragRelease, &gun.gunSound.switchClip}) {
            EXPECT_TRUE(clip->IsValid()) << gun.gunInfo.gunName;
        }
    }
    // The loop above would also pass if two sounds were swapped, since both would still be valid.
    // Checking one clip by name shows that a sound lands in the field it was written for.
    EXPECT_EQ(guns.GetData(GunType::AWM)->gunSound.dragPress.Name(), "bolt_pull");

    ShootingRangeAsset& range = catalogue.ShootingRange();
    for (const ShootingRangeContent& content : range.dataList) {
        EXPECT_TRUE(content.clipGunShoot.IsValid()) << GunTypeName(content.gunType);
    }
    // The list is compared by address and in order: the guns first, then the range, and both must
    // be the very objects that the two getters returned.
    const std::vector<GameAsset*> assets = catalogue.AssetsList();
    EXPECT_EQ(assets, (std::vector<GameAsset*>{&guns, &range}));
}

// The authored gun list, in the order of the list on screen. The decorated editions start locked
// and share their base model's magazine and rate of fire.
struct GunRow {
    // Compared with the loaded type at the same position, so a row in the wrong place fails just
    // as a wrong value does.
    GunType type;
    const char* name;
    bool isUnlocked;
    // The magazine size, compared with gunConfig.maxBullet.
    int maxBullet;
    float fireRate;  // seconds between automatic shots
};
// Row i is checked against gun i of the loaded list. A gun added to the content needs its row at
// the same position here, or the count check stops the test.
constexpr GunRow kGuns[] = {
    {GunType::M9, "M9", true, 15, 0.2f},
    {GunType::DE, "DE .50", true, 7, 0.2f},
    {GunType::DEABSTRACT, "DE Abstract", false, 7, 0.2f},
    {GunType::ANACONDA, "Anaconda", true, 6, 0.2f},
    {GunType::UZI, "UZI", true, 32, 0.06f},
    {GunType::MP5, "MP5", true, 30, 0.075f},
    {GunType::UMP9, "UMP9", true, 25, 0.09f},
    {GunType::VECTOR, "Vector", true, 33, 0.05f},
    {GunType::M4A1, "M4A1", true, 30, 0.08f},
    {GunType::M4A1PALADIN, "M4A1 Paladin", false, 30, 0.08f},
    {GunType::AK47, "AK-47", true, 30, 0.1f},
    {GunType::AK47LAVA, "AK-47 Lava", false, 30, 0.1f},
    {GunType::SCARL, "SCAR-L", true, 30, 0.095f},
    {GunType::SCARLEGYPT, "SCAR-L Egypt", false, 30, 0.095f},
    {GunType::XM8, "XM8", true, 30, 0.085f},
    {GunType::XM8COMICS, "XM8 Comics", false, 30, 0.085f},
    {GunType::BARRETTM99, "M99", true, 10, 1.0f},
    {GunType::BARRETTM99JUSTICE, "M99 Justice", false, 10, 1.0f},
    {GunType::AWM, "AWM", true, 5, 1.2f},
    {GunType::AWMHALLOWEEN, "AWM Halloween", false, 5, 1.2f},
    {GunType::M2MACHINE, "M2", true, 100, 0.12f},
    {GunType::M2DIABLO, "M2 Diablo", false, 100, 0.12f},
    {GunType::VECTORZODIAC, "Vector Zodiac", false, 33, 0.05f},
};

// The range guns in carousel order, and the ten levels each of them has.
constexpr GunType kRangeGuns[] = {GunType::M9,   GunType::DE,    GunType::ANACONDA, GunType::UZI,
                                  GunType::MP5,  GunType::UMP9,  GunType::VECTOR,   GunType::M4A1,
                                  GunType::AK47, GunType::SCARL, GunType::AWM,      GunType::BARRETTM99};
// One table serves all twelve range guns, as the test compares each gun's levels with these same
// rows. The point column must stay within ten times maxBullet. The tightest row is the second: 35
// points out of the 50 that five bullets can score.
constexpr ChallengeContent kLevels[] = {
    // isUnlocked, distance (m), point, maxBullet, maxTime (s, 0: no countdown)
    {true, 10, 30, 5, 0},    {false, 25, 35, 5, 30},   {false, 50, 40, 6, 30},  {false, 75, 40, 6, 25},
    {false, 100, 45, 7, 25}, {false, 110, 45, 7, 20},  {false, 120, 50, 8, 20}, {false, 130, 50, 8, 20},
    {false, 140, 55, 9, 15}, {false, 150, 60, 10, 15},
};

// Compares the loaded content field by field with the tables above, so a deliberate change of
// balance in the JSON files has to be repeated there.
TEST_F(CatalogueTest, TheShippedCatalogueHoldsEveryGunAndLevelAsAuthored) {
    const Catalogue::LoadResult result = Catalogue::Load(ContentFolder(), *clips);
    ASSERT_TRUE(result.Ok()) << result.error;

    GunAsset& guns = result.catalogue->Guns();
    // The counts have to agree before the loop, which uses one index for both the table and the
    // loaded list.
    ASSERT_EQ(guns.GetCount(), static_cast<int>(std::size(kGuns)));
    for (std::size_t i = 0; i < std::size(kGuns); ++i) {
        const GunRow& want = kGuns[i];
        const GunData& gun = *guns.GetItem(static_cast<int>(i));
        // Names the gun in a failure message, such as "gun 18 (AWM)"; the checks in a loop would
        // otherwise not tell which row failed.
        const std::string where = "gun " + std::to_string(i) + " (" + std::string(GunTypeName(want.type)) + ")";
        EXPECT_EQ(gun.gunType, want.type) << where;
        EXPECT_EQ(gun.gunInfo.gunName, want.name) << where;
        EXPECT_EQ(gun.isUnlocked, want.isUnlocked) << where;
        EXPECT_EQ(gun.gunConfig.maxBullet, want.maxBullet) << where;
        // A fire rate such as 0.06 has no exact binary form, so the comparison allows a few units
        // of rounding in the last place.
        EXPECT_FLOAT_EQ(gun.gunConfig.fireRate, want.fireRate) << where;
    }

    ShootingRangeAsset& range = result.catalogue->ShootingRange();
    ASSERT_EQ(range.GetCount(), static_cast<int>(std::size(kRangeGuns)));
    for (std::size_t i = 0; i < std::size(kRangeGuns); ++i) {
        const ShootingRangeContent& content = range.dataList[i];
        const std::string gun(GunTypeName(kRangeGuns[i]));
        EXPECT_EQ(content.gunType, kRangeGuns[i]) << "range gun " << i << " should be " << gun;
        const std::vector<ChallengeContent>& levels = content.gunChallenge.listChanllenges;
        // Fatal, because the loop runs over the loaded levels and would read past the end of
        // kLevels if a gun had more than ten.
        ASSERT_EQ(levels.size(), std::size(kLevels)) << gun;
        for (std::size_t level = 0; level < levels.size(); ++level) {
            const ChallengeContent& have = levels[level];
            const ChallengeContent& want = kLevels[level];
            // Levels count from 1 in the messages, while the index and the JSON paths count from
            // 0.
            const std::string where = gun + " level " + std::to_string(level + 1);
            EXPECT_EQ(have.isUnlocked, want.isUnlocked) << where;
            EXPECT_EQ(have.distance, want.distance) << where;
            EXPECT_EQ(have.point, want.point) << where;
            EXPECT_EQ(have.maxBullet, want.maxBullet) << where;
            EXPECT_EQ(have.maxTime, want.maxTime) << where;
            // Checks the loaded values against each other and not against the table. For the first
            // level, 30 points are wanted and 5 bullets can score 50.
            EXPECT_LE(have.point, 10 * have.maxBullet) << where << " can be passed: a hit scores at most 10";
        }
    }
}

// One way to break the catalogue, together with the message that the load must then give.
struct Fault {
    const char* name;
    const char* file;  // which of the two files is changed
    // Edits the parsed JSON in place, before it is written to the temporary folder.
    std::function<void(OrderedJson&)> change;
    // Compared as the beginning of what follows the file name, so the real message may carry on
    // after it.
    const char* where;              // the JSON path and the problem, as the message gives them
    // Needed when the fault only shows up in the other file: a gun removed from guns.json is
    // reported at the range.json entry that refers to it.
    const char* shownIn = nullptr;  // the file the message names, when not the changed one
};

// Joins the shared sound library of CatalogueTest with a parameter, so each fault runs as a test
// of its own.
class CatalogueFaultTest : public CatalogueTest, public testing::WithParamInterface<Fault> {};

// Writes a copy of both catalogue files into a temporary folder, with the fault put into one of
// them, and loads that copy. The sounds still come from the library of the real content, so the
// edit is the one difference that matters.
TEST_P(CatalogueFaultTest, NamesTheFileThePathAndTheProblem) {
    const Fault& fault = GetParam();
    TempDir dir("armory-catalogue");
    std::filesystem::create_directories(dir.path() / "catalogue");
    for (const char* file : {"guns.json", "range.json"}) {
        std::string text = ReadFile(ContentFolder() / "catalogue" / file);
        // The conversion to std::string makes this compare the text; two plain char pointers would
        // be compared by address.
        if (std::string(file) == fault.file) {
            std::string error;
            // The text is the shipped file, which is expected to parse. If it does not, value()
            // throws and the test fails here, before the edit.
            OrderedJson json = engine::ParseJson(text, error).value();
            fault.change(json);
            text = json.dump();
        }
        // The stream is a temporary, so it is closed and its text written out at the end of this
        // statement, before the load below opens the file.
        std::ofstream(dir.path() / "catalogue" / file) << text;
    }
    const Catalogue::LoadResult result = Catalogue::Load(dir.path(), *clips);
    EXPECT_FALSE(result.Ok());
    const char* named = fault.shownIn != nullptr ? fault.shownIn : fault.file;
    const std::string expected = (dir.path() / "catalogue" / named).string() + ": " + fault.where;
    // Compares the beginning only. An error shorter than expected, even an empty one, makes substr
    // return what there is, and the check fails without an exception.
    EXPECT_EQ(result.error.substr(0, expected.size()), expected) << result.error;
}

// The indices in the edits and paths follow the order of the shipped files, so reordering those
// means updating these cases. DuplicateRangeGun, for example, turns range entry 3, UZI, into DE,
// which entry 1 already is, and the later entry gets the blame. The function at the end uses each
// name as part of the test's name, where GoogleTest wants letters, digits or underscores and no
// duplicates.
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

// guns.json is copied unchanged so that the load gets past it, and range.json is first absent and
// then cut off in the middle.
TEST_F(CatalogueTest, AMalformedOrMissingFileIsNamed) {
    TempDir dir("armory-catalogue");
    std::filesystem::create_directories(dir.path() / "catalogue");
    std::ofstream(dir.path() / "catalogue" / "guns.json") << ReadFile(ContentFolder() / "catalogue" / "guns.json");
    const std::filesystem::path range = dir.path() / "catalogue" / "range.json";

    Catalogue::LoadResult result = Catalogue::Load(dir.path(), *clips);
    // This message is compared whole, as it has no part that depends on the parser.
    EXPECT_EQ(result.error, range.string() + ": cannot be read");

    std::ofstream(range) << R"({"levelSets": {"standard": [)";
    result = Catalogue::Load(dir.path(), *clips);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The parser's own detail after it is left open.
    EXPECT_EQ(result.error.rfind(range.string() + ": not valid JSON", 0), 0U) << result.error;
}

}  // namespace
