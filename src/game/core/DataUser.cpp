// The player's profile: its fresh state, its setters and its unlocks.
#include "game/core/DataUser.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/core/DataManager.h"
#include "game/core/GunAsset.h"
#include "game/core/ShootingRangeAsset.h"

namespace {

// Keeps the profile in memory and writes the whole record to the store after a change made through
// its setters or unlock methods. A fresh profile takes its first guns and range levels from the
// catalogues' flags; from then on the lists in the record decide, so a later change of those flags
// does not reach a stored profile. Unlocking something twice neither adds it again nor stores
// again.
constexpr const char* kKey = "DataUser";

// "12/30/2026 21:00:00": the general local date-and-time form.
std::string FormatGeneral(const std::tm& time) {
    std::array<char, 64> text{};
    // The returned length leaves out the terminator, and would be 0, giving an empty string, if
    // the text did not fit; the usual form takes 19 of the 64 characters.
    const std::size_t length = std::strftime(text.data(), text.size(), "%m/%d/%Y %H:%M:%S", &time);
    return {text.data(), length};
}

}  // namespace

std::optional<DataSaveUser> DataUser::Stored() { return DataManager::PeekData<DataSaveUser>(kKey); }

// An absent or unreadable record gives the defaults with empty lists; at start-up NewData then
// fills them, since the key is missing. After a normal load startTime stays zeroed and only its
// text form is restored.
void DataUser::LoadData() { dataSave = DataManager::LoadData<DataSaveUser>(kKey).value_or(DataSaveUser{}); }

void DataUser::SaveData() { DataManager::SaveData(kKey, dataSave); }

// Builds the profile in a local and replaces dataSave in one step once the lists are filled.
// Without the manager or one of the catalogues, the matching list stays empty.
void DataUser::NewData() {
    DataSaveUser fresh;
    fresh.isNoAd = false;
    fresh.startTime = engine::Runtime::Current().wallClock().LocalNow();
    fresh.startTimeString = FormatGeneral(fresh.startTime);
    fresh.isVibrationOn = true;
    fresh.isMusicOn = true;
    fresh.isSoundOn = true;
    fresh.isFlash = false;
    fresh.isUnlockMasterMode = isCheat;

    DataManager* manager = DataManager::Instance();
    if (ShootingRangeAsset* range = manager != nullptr ? manager->GetAsset<ShootingRangeAsset>() : nullptr) {
        for (int i = 0; i < range->GetCount(); ++i) {
            const ShootingRangeContent* content = range->GetItem(i);
            if (content == nullptr) {
                continue;
            }
            GunChallengeContent challenges;
            challenges.GunType = content->gunType;
            const auto& levels = content->gunChallenge.listChanllenges;
            for (std::size_t level = 0; level < levels.size(); ++level) {
                // Levels flagged open, locked, open are stored as the indices 0 and 2.
                if (levels[level].isUnlocked) {
                    challenges.ListUnlocks.push_back(static_cast<int>(level));
                }
            }
            // Added even when no level is open, because UnlockNextChallenge only extends an
            // existing entry and never creates one.
            fresh.listChallenges.push_back(std::move(challenges));
        }
    }
    if (GunAsset* guns = manager != nullptr ? manager->GetAsset<GunAsset>() : nullptr) {
        for (int i = 0; i < guns->GetCount(); ++i) {
            const GunData* gun = guns->GetItem(i);
            if (gun != nullptr && gun->isUnlocked) {
                fresh.listGunsUnlocked.push_back(gun->gunType);
            }
        }
    }
    dataSave = std::move(fresh);
    SaveData();
}

void DataUser::SetSound(bool isOn) {
    dataSave.isSoundOn = isOn;
    SaveData();
}

void DataUser::SetVibration(bool isOn) {
    dataSave.isVibrationOn = isOn;
    SaveData();
}

void DataUser::SetFlash(bool isOn) {
    dataSave.isFlash = isOn;
    SaveData();
}

void DataUser::SetMusic(bool isOn) {
    dataSave.isMusicOn = isOn;
    SaveData();
}

void DataUser::SetNoAd(bool isNoAd) {
    dataSave.isNoAd = isNoAd;
    SaveData();
}

bool DataUser::IsGunUnlocked(GunType gunType) const {
    const auto& guns = dataSave.listGunsUnlocked;
    return std::find(guns.begin(), guns.end(), gunType) != guns.end();
}

void DataUser::UnlockGun(GunType gunType) {
    if (IsGunUnlocked(gunType)) {
        return;
    }
    dataSave.listGunsUnlocked.push_back(gunType);
    SaveData();
}

// Returns the first match as a pointer into listChallenges, valid only until that list grows or
// the profile is replaced.
GunChallengeContent* DataUser::FindChallenges(GunType gunType) {
    for (GunChallengeContent& entry : dataSave.listChallenges) {
        if (entry.GunType == gunType) {
            return &entry;
        }
    }
    return nullptr;
}

void DataUser::UnlockNextChallenge(GunType gunType, int shootingRangeIndex) {
    engine::Log::Debug("Level unlock : " + std::to_string(shootingRangeIndex));
    GunChallengeContent* entry = FindChallenges(gunType);
    // A gun without an entry from the fresh profile is ignored: nothing is recorded or stored.
    if (entry == nullptr) {
        return;
    }
    auto& unlocks = entry->ListUnlocks;
    if (std::find(unlocks.begin(), unlocks.end(), shootingRangeIndex) != unlocks.end()) {
        return;
    }
    unlocks.push_back(shootingRangeIndex);
    SaveData();
}

// Repeats the search of FindChallenges, which is not const. The first entry for the gun decides,
// and a gun without one counts as locked.
bool DataUser::IsUnlockThisChallenge(GunType gunType, int index) const {
    for (const GunChallengeContent& entry : dataSave.listChallenges) {
        if (entry.GunType == gunType) {
            return std::find(entry.ListUnlocks.begin(), entry.ListUnlocks.end(), index) != entry.ListUnlocks.end();
        }
    }
    return false;
}

void DataUser::UnlockMasterMode(const std::function<void(bool)>& unlockCallback) {
    if (!dataSave.isUnlockMasterMode) {
        dataSave.isUnlockMasterMode = true;
        if (unlockCallback) {
            // The callback runs after the flag is set and before the save, so it already sees the
            // mode open, and a profile change it makes goes out with the same save.
            unlockCallback(true);
        }
        SaveData();
        return;
    }
    if (unlockCallback) {
        unlockCallback(false);
    }
}
