// Reading content/settings.json.
#include "app/Settings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/JsonRecord.h"

namespace app {

// Builds a Settings value from the JSON file, or an error that starts with the file's path. The
// record reader fills fontPath, the one member registered with the macro; ads and
// cameraPermissionGranted are then picked out of a second parse of the same text. Either of those
// two may be absent and then keeps its default.
ARMORY_RECORD(Settings, fontPath)

SettingsResult LoadSettings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return {Settings{}, {}};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        return {std::nullopt, file.string() + ": cannot be read"};
    }
    engine::RecordResult<Settings> read = engine::ReadRecord<Settings>(text.str());
    if (!read.Ok()) {
        return {std::nullopt, file.string() + ": " + read.error};
    }
    // With exceptions off, bad input yields a discarded value for which is_object is false, so the
    // lookups below are skipped rather than throwing.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_object() && root.contains("ads")) {
        std::string error;
        std::optional<platform::AdSettings> ads = platform::AdSettings::FromJson(root["ads"], error);
        if (!ads) {
            return {std::nullopt, file.string() + ": " + error};
        }
        read.value->ads = *ads;
    }
    if (root.is_object() && root.contains("cameraPermissionGranted")) {
        const nlohmann::json& granted = root["cameraPermissionGranted"];
        if (!granted.is_boolean()) {
            return {std::nullopt, file.string() + ": cameraPermissionGranted must be true or false"};
        }
        read.value->cameraPermissionGranted = granted.get<bool>();
    }
    return {std::move(read.value), {}};
}

}  // namespace app
