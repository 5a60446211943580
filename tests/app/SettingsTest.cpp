// Settings from content/settings.json: defaults when absent, clear errors when wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "app/Settings.h"

TEST(SettingsTest, MissingFileGivesDefaultsAndABadOneNamesFileAndMember) {
    const testsupport::TempDir dir;
    const auto missing = app::LoadSettings(dir.path() / "settings.json");
    // A missing file is not an error: settings come back, filled with defaults.
    ASSERT_TRUE(missing.settings);
    EXPECT_NE(missing.settings->fontPath.find("DejaVuSans.ttf"), std::string::npos);

    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before LoadSettings reads it.
    std::ofstream(dir.path() / "settings.json") << R"({"fontPath": 12})";
    const auto bad = app::LoadSettings(dir.path() / "settings.json");
    // One member of the wrong type rejects the whole file; there is no falling back to the default
    // font.
    EXPECT_FALSE(bad.settings);
    EXPECT_NE(bad.error.find("settings.json"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("fontPath"), std::string::npos) << bad.error;

    // Opening the file again replaces its old content. The unknown member "later" must be ignored
    // and not refused.
    std::ofstream(dir.path() / "settings.json") << R"({"fontPath": "/x.ttf", "later": 1})";
    const auto good = app::LoadSettings(dir.path() / "settings.json");
    ASSERT_TRUE(good.settings) << good.error;
    EXPECT_EQ(good.settings->fontPath, "/x.ttf");
}

TEST(SettingsTest, TheCameraPermissionIsGrantedUnlessTheFileRefusesItAndMustBeABoolean) {
    const testsupport::TempDir dir;
    // No file has been written yet, so this reads the default.
    EXPECT_TRUE(app::LoadSettings(dir.path() / "settings.json").settings->cameraPermissionGranted);

    std::ofstream(dir.path() / "settings.json") << R"({"fontPath": "/x.ttf", "cameraPermissionGranted": false})";
    const auto refused = app::LoadSettings(dir.path() / "settings.json");
    ASSERT_TRUE(refused.settings) << refused.error;
    EXPECT_FALSE(refused.settings->cameraPermissionGranted);

    // A string is not turned into a boolean: "no" is an error and not a refusal of the permission.
    std::ofstream(dir.path() / "settings.json") << R"({"fontPath": "/x.ttf", "cameraPermissionGranted": "no"})";
    const auto bad = app::LoadSettings(dir.path() / "settings.json");
    EXPECT_FALSE(bad.settings);
    EXPECT_NE(bad.error.find("cameraPermissionGranted"), std::string::npos) << bad.error;
}
