// The "ads" section of content/settings.json: the SDK key, the ad unit ids of both networks,
// the names the reports use, and how the desktop stand-in behaves (fill rate, load latency,
// revenue per impression, whether its consent card is required). Every id in the shipped file is
// a placeholder; real ones are set per build, never in code.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

struct AdSettings {
    std::string sdkKey = "placeholder-sdk-key";
    std::string mediationPlatform = "placeholder-mediation";
    std::string interstitialUnitId = "0000000000000001";
    std::string rewardedUnitId = "0000000000000002";
    std::string bannerUnitId = "0000000000000003";
    std::string mrecUnitId = "0000000000000004";
    std::string appOpenUnitId = "placeholder/0000000000000000/0000000001";
    std::string fallbackInterstitialUnitId = "placeholder/0000000000000000/0000000002";
    std::string requestKeyword = "placeholder-plugin";

    double fillRate = 1.0;                // 0..1, the share of loads that get an ad
    double loadLatency = 0.5;             // wall-clock seconds from a load to its answer
    double revenuePerImpression = 0.001;  // US dollars
    bool consentRequired = false;

    // Reads the section; members left out keep their defaults. On a wrong member returns none
    // and sets `error` to the member's place and the problem ("ads.fillRate: ...").
    [[nodiscard]] static std::optional<AdSettings> FromJson(const nlohmann::json& section, std::string& error);
};

}  // namespace platform
