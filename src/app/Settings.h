// The game's settings, authored in content/settings.json: values that are configuration, not
// code: the font file, the SDK keys and ad unit ids with the ad stand-in's behaviour, and the
// desktop camera's permission answer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/AdSettings.h"

namespace app {

struct Settings {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    platform::AdSettings ads;  // the "ads" member: keys, unit ids and the stand-in's behaviour
    // Whether the desktop camera grants its permission when the game asks.
    bool cameraPermissionGranted = true;
};

struct SettingsResult {
    std::optional<Settings> settings;
    std::string error;  // names the file and the problem
};

// A missing file gives the defaults; a file that is there must be right.
[[nodiscard]] SettingsResult LoadSettings(const std::filesystem::path& file);

}  // namespace app
