// Test entry point: every test process runs with a fresh HOME and data home, in UTC, so that
// nothing in the suite reads or writes the player's own files or depends on the machine's zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path home = testsupport::MakeTempDir("armory-test-home");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("TZ", "UTC", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
