// The stored record of the player's profile (key "DataUser"): settings, unlocked guns, the
// range levels unlocked per gun and the master-mode flag. Members are written in this order.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"
#include "game/core/GunType.h"

// The range levels unlocked for one gun.
struct GunChallengeContent {
    ::GunType GunType = ::GunType::M9;  // the member keeps the stored name of its type
    std::vector<int> ListUnlocks;       // 0-based level indices, in the order they were unlocked
};
ARMORY_RECORD(GunChallengeContent, GunType, ListUnlocks)

struct DataSaveUser {
    bool isNoAd = false;
    std::tm startTime{};          // the creation time; held in memory only, never stored or restored
    std::string startTimeString;  // the creation time as readable local text; written once
    bool isVibrationOn = true;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isFlash = false;
    bool isUnlockMasterMode = false;
    std::vector<GunType> listGunsUnlocked;  // no duplicates, in the order of unlocking
    std::vector<GunChallengeContent> listChallenges;
};
ARMORY_RECORD(DataSaveUser, isNoAd, startTimeString, isVibrationOn, isMusicOn, isSoundOn, isFlash, isUnlockMasterMode,
              listGunsUnlocked, listChallenges)
