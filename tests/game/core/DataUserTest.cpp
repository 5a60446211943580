// The player's profile: what a fresh one holds, the one-time master-mode unlock, range levels
// recorded as played, and settings and records that outlive a restart.
#include "game/core/DataUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataTestRig.h"

namespace {

using testsupport::DataTestRig;

// Every test here starts a session on a DataTestRig and works on the profile through
// session->user. It then checks the profile in memory, the text stored under "DataUser", or both,
// so a change that was made but not saved can be told from one that was. The store belongs to the
// rig and not to the session, so stopping one session and starting another on the same rig plays a
// restart.
TEST(DataUserTest, AFreshProfileFollowsTheCatalogueFlagsAndTheCheat) {
    for (const bool isCheat : {false, true}) {
        DataTestRig rig;
        auto session = rig.Start(isCheat);
        const DataUser& user = *session->user;
        EXPECT_EQ(user.dataSave.listGunsUnlocked, (std::vector<GunType>{GunType::M9, GunType::UZI}));
        ASSERT_EQ(user.dataSave.listChallenges.size(), 2U);
        EXPECT_EQ(user.dataSave.listChallenges[0].GunType, GunType::M9);
        // The list holds zero-based level indexes and not a count: of M9's three levels, 0 and 2
        // start open while 1 stays closed.
        EXPECT_EQ(user.dataSave.listChallenges[0].ListUnlocks, (std::vector<int>{0, 2}));
        EXPECT_EQ(user.dataSave.listChallenges[1].GunType, GunType::AWM);
        // A range gun with no open level still gets an entry, with an empty list.
        EXPECT_TRUE(user.dataSave.listChallenges[1].ListUnlocks.empty());
        EXPECT_TRUE(user.HasSound() && user.HasVibration() && user.HasMusic());
        EXPECT_FALSE(user.HasFlash() || user.HasNoAd());
        // The cheat opens master mode and changes nothing else checked here: the expectations
        // above are the same for both values.
        EXPECT_EQ(user.IsUnlockMasterMode(), isCheat);
    }
}

TEST(DataUserTest, TheMasterModeOpensOnceAndOnlyTheFirstTimeIsSaved) {
    DataTestRig rig;
    auto session = rig.Start();
    DataUser& user = *session->user;
    std::vector<bool> heard;
    user.UnlockMasterMode([&](bool unlocked) { heard.push_back(unlocked); });
    // No frame runs between the call and this read, so the save has to happen inside
    // UnlockMasterMode.
    EXPECT_NE(rig.StoredText("DataUser").find(R"("isUnlockMasterMode":true)"), std::string::npos);

    user.dataSave.isFlash = true;  // in memory only: a save would carry it to the store
    user.UnlockMasterMode([&](bool unlocked) { heard.push_back(unlocked); });
    // A null callback has to be accepted, and heard keeps its two answers.
    user.UnlockMasterMode(nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The store still says false although memory says true, so neither of the two later calls
    // saved.
    EXPECT_NE(rig.StoredText("DataUser").find(R"("isFlash":false)"), std::string::npos);
    EXPECT_TRUE(user.IsUnlockMasterMode());
}

TEST(DataUserTest, RangeLevelsAreRecordedOnceEvenPastTheLastOne) {
    DataTestRig rig;
    auto session = rig.Start();
    DataUser& user = *session->user;
    user.UnlockNextChallenge(GunType::M9, 1);
    user.UnlockNextChallenge(GunType::M9, 3);  // M9 has three levels: 3 is past the last
    user.UnlockNextChallenge(GunType::M9, 1);
    // Levels stay in the order they were recorded, unsorted: 1 and 3 go after the initial 0 and 2,
    // and the second 1 is dropped.
    EXPECT_EQ(user.dataSave.listChallenges[0].ListUnlocks, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_TRUE(user.IsUnlockThisChallenge(GunType::M9, 3));
    EXPECT_NE(rig.StoredText("DataUser").find(R"({"GunType":0,"ListUnlocks":[0,2,1,3]})"), std::string::npos);
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Debug, "Level unlock : 3"));

    // A gun with no range entry: logged, nothing else.
    user.UnlockNextChallenge(GunType::DE, 0);
    EXPECT_FALSE(user.IsUnlockThisChallenge(GunType::DE, 0));
    // The failed unlock must not add an entry for the gun either.
    EXPECT_EQ(user.dataSave.listChallenges.size(), 2U);
}

TEST(DataUserTest, UnlockingAGunTwiceKeepsOneEntry) {
    DataTestRig rig;
    auto session = rig.Start();
    DataUser& user = *session->user;
    user.UnlockGun(GunType::AWM);
    user.UnlockGun(GunType::AWM);
    user.UnlockGun(GunType::M9);
    EXPECT_EQ(user.dataSave.listGunsUnlocked, (std::vector<GunType>{GunType::M9, GunType::UZI, GunType::AWM}));
    // Guns are stored by enum number: M9 is 0, UZI 4 and AWM 18. Renumbering GunType would make
    // stored profiles name other guns.
    EXPECT_NE(rig.StoredText("DataUser").find(R"("listGunsUnlocked":[0,4,18])"), std::string::npos);
}

TEST(DataUserTest, AProfileFromASmallerCatalogueLoadsUnchanged) {
    DataTestRig rig;
    auto first = rig.Start();
    const std::string stored = rig.StoredText("DataUser");
    rig.Stop(first);

    // The gun and its range level are both flagged unlocked, so if they come out locked below,
    // that can only be due to the older stored profile.
    rig.AddGun(GunType::VECTOR, true);
    rig.AddRangeGun(GunType::VECTOR, {true});
    auto second = rig.Start();
    // Loading neither merges the new guns into the profile nor writes it back.
    EXPECT_EQ(rig.StoredText("DataUser"), stored);
    EXPECT_FALSE(second->user->IsGunUnlocked(GunType::VECTOR)) << "new catalogue guns stay locked";
    EXPECT_FALSE(second->user->IsUnlockThisChallenge(GunType::VECTOR, 0));
    second->user->UnlockGun(GunType::VECTOR);
    EXPECT_TRUE(second->user->IsGunUnlocked(GunType::VECTOR));
}

// One row of the settings table. Each value is the opposite of what a fresh profile holds, so a
// setting lost in the restart falls back to its default and fails the check.
struct Setting {
    const char* name;
    std::function<void(DataUser&)> set;
    std::function<bool(const DataUser&)> read;
    bool value;  // what was set
};

TEST(DataUserTest, EverySettingIsStoredAtOnceAndSurvivesARestart) {
    const std::vector<Setting> settings{
        {"sound", [](DataUser& u) { u.SetSound(false); }, [](const DataUser& u) { return u.HasSound(); }, false},
        {"vibration", [](DataUser& u) { u.SetVibration(false); }, [](const DataUser& u) { return u.HasVibration(); },
         false},
        {"flash", [](DataUser& u) { u.SetFlash(true); }, [](const DataUser& u) { return u.HasFlash(); }, true},
        {"music", [](DataUser& u) { u.SetMusic(false); }, [](const DataUser& u) { return u.HasMusic(); }, false},
        {"no ads", [](DataUser& u) { u.SetNoAd(true); }, [](const DataUser& u) { return u.HasNoAd(); }, true},
    };
    for (const Setting& setting : settings) {
        // A new rig for each row keeps a save made by one setter from carrying another setting
        // along.
        DataTestRig rig;
        auto first = rig.Start();
        const std::string before = rig.StoredText("DataUser");
        setting.set(*first->user);
        EXPECT_NE(rig.StoredText("DataUser"), before) << setting.name << " is saved by its setter";
        rig.Stop(first);

        auto second = rig.Start();
        EXPECT_EQ(setting.read(*second->user), setting.value) << setting.name;
    }
}

}  // namespace
