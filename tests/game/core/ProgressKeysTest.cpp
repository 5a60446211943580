// The progress flags beside the profile record keep the names that players' devices hold: a
// renamed key would silently reset that piece of everyone's progress.
#include "game/core/ProgressKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressKeysTest, KeepTheNamesStoredOnDevices) {
    EXPECT_EQ(ProgressKeys::kMasterMode, "MasterMode");
    EXPECT_EQ(ProgressKeys::kFirstOp, "first_op");
    EXPECT_EQ(ProgressKeys::kFirstMaster, "first_master");
    EXPECT_EQ(ProgressKeys::kTutorialSimulator, "keyTutorialSimulator");
}

}  // namespace
