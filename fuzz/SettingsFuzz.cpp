// content/settings.json: the font, the ad settings and the camera's answer.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/Settings.h"

// The loader takes a path, so each input first becomes a real settings.json in the scratch folder.
// Refused input must still give a presentable message, while settings that load must carry ad
// values within their ranges.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const std::filesystem::path file = fuzzsupport::ScratchFolder() / "settings.json";
    fuzzsupport::WriteFile(file, fuzzsupport::AsText(data, size));
    const app::SettingsResult loaded = app::LoadSettings(file);
    if (!loaded.settings) {
        fuzzsupport::CheckMessage(loaded.error, "settings.json");
        return 0;
    }
    const platform::AdSettings& ads = loaded.settings->ads;
    // NaN fails both comparisons, so this also catches a rate that is no number.
    fuzzsupport::Check(ads.fillRate >= 0.0 && ads.fillRate <= 1.0, "a fill rate outside 0 to 1 was taken");
    fuzzsupport::Check(std::isfinite(ads.loadLatency) && ads.loadLatency >= 0.0,
                       "a load latency that is no time was taken");
    fuzzsupport::Check(std::isfinite(ads.revenuePerImpression), "a revenue that is no number was taken");
    return 0;
}
