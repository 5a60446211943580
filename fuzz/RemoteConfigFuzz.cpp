// remote_config.json, the file the desktop stand-in's server serves: one object from key name
// to number. Whatever it holds, a fetch ends with an answer, and every value it activates is a
// finite number inside its key's range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/JsonRecord.h"
#include "engine/Runtime.h"
#include "platform/DesktopRemoteConfig.h"
#include "platform/RemoteValueRange.h"

namespace {

using fuzzsupport::Check;

const std::filesystem::path& File() {
    static const std::filesystem::path file = fuzzsupport::ScratchFolder() / "remote_config.json";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    static engine::Runtime runtime;
    static platform::DesktopRemoteConfig config(runtime, File());
    const std::string_view text = fuzzsupport::AsText(data, size);
    fuzzsupport::WriteFile(File(), text);

    int answers = 0;
    config.FetchAsync(0.0, [&answers](platform::FetchOutcome) { ++answers; });
    for (int step = 0; step < 120 && answers == 0; ++step) {
        runtime.Step();
    }
    Check(answers == 1, "a fetch did not answer once within two seconds");
    config.Activate();

    // Every key the file names (and the game's own keys) reads as nothing or as a number in range.
    std::string error;
    const std::optional<engine::OrderedJson> json = engine::ParseJson(text, error);
    std::vector<std::string> keys = {
        "appOpenAds",      "time_load_startapp",   "ads_interval_android",        "android_banner_on",
        "android_mrec_on", "m_AoaTimeBetweenStep", "m_AoaPauseTimeNeedToShowAds", "m_AoaTimeNeedToChangeFlag"};
    if (json && json->is_object()) {
        for (const auto& [key, value] : json->items()) {
            keys.push_back(key);
        }
    }
    for (const std::string& key : keys) {
        const std::optional<double> value = config.GetDouble(key);
        if (!value) {
            continue;
        }
        Check(std::isfinite(*value), key + " activated a value that is not finite");
        if (const platform::RemoteValueRange* range = platform::RemoteValueRange::Find(key)) {
            Check(range->Contains(*value), key + " activated a value outside its range");
        } else {
            Check(std::fabs(*value) <= 2147483647.0, key + " activated a value outside the integer range");
        }
    }
    return 0;
}
