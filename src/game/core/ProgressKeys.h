// The profile's progress flags that live beside the profile record, as plain integer keys of the
// preference store (read with 0 as the default). The names are the stored form on players'
// devices: renaming one loses that piece of everyone's progress.
#pragma once

#include <string_view>

struct ProgressKeys {
    // Absent until the first shot with a loaded gun; 1 = the master mode was just opened by it;
    // 2 = the gun selection has announced the new mode.
    static constexpr std::string_view kMasterMode = "MasterMode";
    // 1 once the normal mode was entered from the menu for the first time.
    static constexpr std::string_view kFirstOp = "first_op";
    // 1 once the master mode was entered for the first time (from the menu or its announcement).
    static constexpr std::string_view kFirstMaster = "first_master";
    // Present (1) once the simulator has shown its first-time tutorial; only presence counts.
    static constexpr std::string_view kTutorialSimulator = "keyTutorialSimulator";
};
