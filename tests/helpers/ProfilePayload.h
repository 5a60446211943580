// The profile ProfileSaveLoop stores at an iteration: every member changes with it, and its
// length too, so a torn or mixed save can never pass for a whole one. Shared by the helper, the
// killed-save test and `make soak`.
#pragma once

#include <optional>
#include <string>

#include "game/core/DataSaveUser.h"

namespace testsupport {

inline DataSaveUser ProfileFor(int iteration) {
    DataSaveUser profile;
    profile.startTimeString = "iteration " + std::to_string(iteration);
    profile.isNoAd = iteration % 2 == 0;
    profile.isSoundOn = iteration % 3 != 0;
    profile.isFlash = iteration % 5 == 0;
    for (int gun = 0; gun < 1 + iteration % kGunTypeCount; ++gun) {
        profile.listGunsUnlocked.push_back(static_cast<GunType>(gun));
    }
    for (int gun = 0; gun < iteration % 7; ++gun) {
        GunChallengeContent levels;
        levels.GunType = static_cast<GunType>(gun);
        for (int level = 0; level <= (iteration + gun) % 40; ++level) {
            levels.ListUnlocks.push_back(level);
        }
        profile.listChallenges.push_back(std::move(levels));
    }
    return profile;
}

// The iteration a profile of ProfileFor was made for; none for any other profile.
inline std::optional<int> IterationOf(const DataSaveUser& profile) {
    const std::string prefix = "iteration ";
    if (profile.startTimeString.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    try {
        return std::stoi(profile.startTimeString.substr(prefix.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace testsupport
