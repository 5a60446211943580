// The persistence hub: every section is created on a first start and read back unchanged on the
// next, the stored text has the agreed form, a damaged section is kept aside and made fresh,
// and the bulk saves happen on pause and quit only.
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataTestRig.h"
#include "TestSupport.h"
#include "engine/Base64.h"
#include "helpers/KilledSaves.h"

namespace {

using testsupport::DataSession;
using testsupport::DataTestRig;

// Follows from the rig's small catalogue and clock. Guns 0 and 4 are M9 and UZI, the two it adds
// unlocked. The range entry of M9 has levels 0 and 2 open, and that of AWM, number 18, has none.
// The comparison is of exact text, so the order of the members counts too.
constexpr const char* kFreshProfile =
    R"({"isNoAd":false,"startTimeString":"12/30/2026 21:00:00","isVibrationOn":true,"isMusicOn":true,)"
    R"("isSoundOn":true,"isFlash":false,"isUnlockMasterMode":false,"listGunsUnlocked":[0,4],)"
    R"("listChallenges":[{"GunType":0,"ListUnlocks":[0,2]},{"GunType":18,"ListUnlocks":[]}]})";

// Nothing is paused or quit before the checks, so the records must have been stored by the start
// itself.
TEST(DataManagerTest, AFirstStartCreatesAndStoresEverySection) {
    DataTestRig rig;
    auto session = rig.Start();
    for (const char* key : {"DataUser", "DataCurrency", "DataLevel"}) {
        EXPECT_TRUE(rig.store->HasKey(key)) << key;
    }
    EXPECT_EQ(rig.StoredText("DataUser"), kFreshProfile);
    EXPECT_EQ(rig.StoredText("DataCurrency"), R"({"dataList":[0]})");
    EXPECT_EQ(rig.StoredText("DataLevel"), R"({"currentLevel":1,"highestLevel":0,"dataList":[]})");
    EXPECT_FALSE(rig.log->Contains(engine::LogLevel::Error, "")) << "a first start is no failure";
}

// Changes one thing in each section, ends the run and starts another from the file on disk. Stop
// flushes and drops the store, so nothing can survive merely by staying in memory.
TEST(DataManagerTest, ASecondStartReadsTheRecordsBackInsteadOfMakingThemFresh) {
    DataTestRig rig;
    auto first = rig.Start();
    first->user->UnlockGun(GunType::DE);
    first->currency->Credit(CurrencyType::Gold, 7, false, "test");  // reaches the store at quit
    first->level->PassLevel();
    rig.Stop(first);

    rig.now += std::chrono::hours(24);  // a fresh profile would carry the new day
    auto second = rig.Start();
    EXPECT_EQ(second->user->DataSave().startTimeString, "12/30/2026 21:00:00");
    EXPECT_TRUE(second->user->IsGunUnlocked(GunType::DE));
    EXPECT_EQ(second->currency->GetCurrency(CurrencyType::Gold), 7);
    // Passing level 1 made 2 the current level and 1 the highest one passed.
    EXPECT_EQ(second->level->CurrentLevelId(), 2);
    EXPECT_EQ(second->level->HighestLevelId(), 1);
}

// Besides the plain lookups, this separates two ways of finding nothing: a list without the class,
// and a list with an empty entry.
TEST(DataManagerTest, LookupsFindTheFirstEntryOfThatClassOrNone) {
    DataTestRig rig;
    auto session = rig.Start();
    EXPECT_EQ(session->manager->GetData<DataUser>(), session->user);
    EXPECT_EQ(session->manager->GetData<DataLevel>(), session->level);
    EXPECT_EQ(session->manager->GetAsset<GunAsset>(), &rig.guns);
    EXPECT_EQ(session->manager->GetAsset<ShootingRangeAsset>(), &rig.range);

    session->manager->assetsList = {&rig.range};
    EXPECT_EQ(session->manager->GetAsset<GunAsset>(), nullptr);
    EXPECT_FALSE(rig.log->Contains(engine::LogLevel::Error, "Missing")) << "an absent catalogue is silent";

    // The guns are in the list, but behind a null entry. The lookup stops at that entry and logs
    // the class it was asked for, instead of going on to find them.
    session->manager->assetsList = {nullptr, &rig.guns};
    EXPECT_EQ(session->manager->GetAsset<GunAsset>(), nullptr);
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, "Missing GameAsset: GunAsset"));
}

// A way to spoil the stored profile before the game starts; it gets the whole store, so it can
// also write a value of another type.
struct DamagedCase {
    const char* name;
    std::function<void(engine::PreferenceStore&)> damage;
};

// Encodes the bytes properly, so that the damage lies in the text itself and the load gets past
// the Base64 step.
void StoreText(engine::PreferenceStore& store, std::string_view bytes) {
    store.SetString("DataUser", engine::Base64Encode(bytes));
}

class DamagedProfileTest : public testing::TestWithParam<DamagedCase> {};

// Damages the profile, starts the game and compares the store before and after: the old value must
// be found under the key with ".corrupt" added, and a fresh profile under the usual key.
TEST_P(DamagedProfileTest, IsKeptAsideAndMadeFresh) {
    DataTestRig rig;
    GetParam().damage(*rig.store);
    // Taken before the start, because the start overwrites the damaged value.
    const engine::OrderedJson before = rig.store->ToJson();

    auto session = rig.Start();

    // The damaged value is where it can be found again, exactly as it was.
    const engine::OrderedJson after = rig.store->ToJson();
    // Set once a copy has been compared; without it the test would pass the loop even if neither
    // section had held the profile.
    bool kept = false;
    // The store keeps numbers and strings apart. The NotAString case puts 42 under "int", the
    // others write to "string", and the copy must be in the same section as the original.
    for (const char* section : {"int", "string"}) {
        if (before[section].contains("DataUser")) {
            // Fatal, because the next line reads this key and must not do so when it is absent.
            ASSERT_TRUE(after[section].contains("DataUser.corrupt")) << section;
            EXPECT_EQ(after[section]["DataUser.corrupt"], before[section]["DataUser"]);
            kept = true;
        }
    }
    EXPECT_TRUE(kept);
    EXPECT_EQ(rig.StoredText("DataUser"), kFreshProfile);
    EXPECT_TRUE(session->user->HasSound());
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, "DataUser"));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedProfileTest,
    testing::Values(
        DamagedCase{"NotBase64", [](engine::PreferenceStore& s) { s.SetString("DataUser", "not base64 at all!"); }},
        DamagedCase{"NotUtf8", [](engine::PreferenceStore& s) { StoreText(s, "{\"isNoAd\":\"\xff\xfe\"}"); }},
        DamagedCase{"NotJson", [](engine::PreferenceStore& s) { StoreText(s, R"({"isNoAd":)"); }},
        DamagedCase{"AnArray", [](engine::PreferenceStore& s) { StoreText(s, "[1,2,3]"); }},
        DamagedCase{"AMemberOfTheWrongType",
                    [](engine::PreferenceStore& s) { StoreText(s, R"({"isSoundOn":"no","listGunsUnlocked":[0]})"); }},
        DamagedCase{"NotAString", [](engine::PreferenceStore& s) { s.SetInt("DataUser", 42); }}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return param.param.name; });

// Two kept copies exist already, so the search for a free name has to go past both and end at
// ".corrupt.3". The value "newest!" counts as damaged because an exclamation mark is not a Base64
// character.
TEST(DataManagerTest, AKeptCopyIsNeverOverwritten) {
    DataTestRig rig;
    rig.store->SetString("DataUser.corrupt", "older");
    rig.store->SetString("DataUser.corrupt.2", "old");
    rig.store->SetString("DataUser", "newest!");
    auto session = rig.Start();
    EXPECT_EQ(rig.store->GetString("DataUser.corrupt"), "older");
    EXPECT_EQ(rig.store->GetString("DataUser.corrupt.2"), "old");
    EXPECT_EQ(rig.store->GetString("DataUser.corrupt.3"), "newest!");
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, "DataUser.corrupt.3"));
}

// Saves once by going to the background, then changes memory again and comes back. The store must
// still show the state of the pause.
TEST(DataManagerTest, PausingSavesEverySectionAndResumingSavesNothing) {
    DataTestRig rig;
    auto session = rig.Start();
    // Changes made in memory only, as the currency does.
    session->user->DataSave().isFlash = true;
    session->currency->Credit(CurrencyType::Gold, 5, false, "test");
    session->level->SetCurrentLevelId(9);

    session->rt.PushBackground();
    // The store is looked at after a frame has run in the background.
    session->rt.RunFrames(1);
    EXPECT_NE(rig.StoredText("DataUser").find(R"("isFlash":true)"), std::string::npos);
    EXPECT_EQ(rig.StoredText("DataCurrency"), R"({"dataList":[5]})");
    EXPECT_EQ(rig.StoredText("DataLevel"), R"({"currentLevel":9,"highestLevel":0,"dataList":[]})");

    session->level->SetCurrentLevelId(10);
    session->currency->Credit(CurrencyType::Gold, 1, false, "test");
    session->rt.PopBackground();
    session->rt.RunFrames(1);
    // Memory holds 6 coins and level 10 at this point; the store keeps 5 and 9 until the next bulk
    // save.
    EXPECT_EQ(rig.StoredText("DataCurrency"), R"({"dataList":[5]})");
    EXPECT_EQ(rig.StoredText("DataLevel"), R"({"currentLevel":9,"highestLevel":0,"dataList":[]})");
}

// Asks for the data manager while the game quits, after the manager's own quit handler ran.
struct QuitProbe : engine::Component {
    // Must be set before the game quits, since OnQuit calls it unchecked and an empty
    // std::function throws.
    std::function<void()> onQuit;
    void OnQuit() override { onQuit(); }
};

// The probe asks for the instance during the quit, so the test shows that other components can
// still reach the manager at that time.
TEST(DataManagerTest, QuittingSavesEverythingAndTheManagerStaysReachable) {
    DataTestRig rig;
    auto session = rig.Start();
    session->level->SetCurrentLevelId(4);
    // Starts as null, so the comparison below also fails if the probe was never called.
    DataManager* seenAtQuit = nullptr;
    session->rt.scene().CreateObject("Probe").AddComponent<QuitProbe>().onQuit = [&] {
        seenAtQuit = DataManager::Instance();
    };
    // Remembered before the shutdown, to compare with what the probe saw during it.
    DataManager* manager = session->manager;
    session->rt.Shutdown();
    EXPECT_EQ(seenAtQuit, manager);
    EXPECT_EQ(rig.StoredText("DataLevel"), R"({"currentLevel":4,"highestLevel":0,"dataList":[]})");
}

// Moves the level and the flash setting away from their defaults first, so that finding the fresh
// texts afterwards proves a reset. They are read straight from the store, without a pause or a
// quit in between.
TEST(DataManagerTest, DeleteAllDataMakesEverySectionFresh) {
    DataTestRig rig;
    auto session = rig.Start();
    session->level->PassLevel();
    session->user->SetFlash(true);
    session->manager->DeleteAllData();
    EXPECT_EQ(rig.StoredText("DataUser"), kFreshProfile);
    EXPECT_EQ(rig.StoredText("DataLevel"), R"({"currentLevel":1,"highestLevel":0,"dataList":[]})");
}

}  // namespace

// The profile saved as the game saves it, killed at random moments: after every kill the next
// start finds the profile the helper had on disk, whole, never older than the last one it flushed
// (the short version of `make soak`, which kills it 10,000 times).
TEST(DataManagerKilledSaves, EveryKillLeavesTheOldOrTheNewProfileNeverATornOne) {
    // Outlives the helper processes, so that the profile a killed one left behind is there for the
    // next start.
    const testsupport::TempDir dir("armory-killed-saves");
    const testsupport::KilledSavesResult result =
        testsupport::RunKilledSaves(testsupport::HelperPath("ProfileSaveLoop"), dir.path(), 40, 14, 30000);
    EXPECT_TRUE(result.Ok()) << result.failure;
    EXPECT_EQ(result.kills, 40);
    // Guards against an empty success: if the helper were killed each time before its first save,
    // no profile would have been put to the test.
    EXPECT_GT(result.lastIteration, 0) << "the helper never got a save to disk";
}
