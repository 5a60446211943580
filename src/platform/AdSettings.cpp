// Reading the ad settings.
#include "platform/AdSettings.h"

#include <cmath>

namespace platform {

namespace {

// Turns the JSON section into an AdSettings, member by member. The two readers write to their
// target only when the member is present and valid, so an absent one leaves the struct's default
// in place and still counts as success. The first wrong member ends the reading, and its message
// is the one the caller gets. Members with names not asked for here are ignored.
bool ReadText(const nlohmann::json& section, const char* key, std::string& out, std::string& error) {
    const auto it = section.find(key);
    if (it == section.end()) {
        return true;
    }
    if (!it->is_string()) {
        error = std::string("ads.") + key + ": must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadNumber(const nlohmann::json& section, const char* key, double low, double high, double& out,
                std::string& error) {
    const auto it = section.find(key);
    if (it == section.end()) {
        return true;
    }
    // The type is tested first because get<double>() throws on a value such as a string. Both
    // bounds are allowed: a fillRate of 1.0 passes, while 1.5 gives "ads.fillRate: must be a
    // number from 0.0 to 1.0".
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low || it->get<double>() > high) {
        error = std::string("ads.") + key + ": must be a number from " + nlohmann::json(low).dump() + " to " +
                nlohmann::json(high).dump();
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

std::optional<AdSettings> AdSettings::FromJson(const nlohmann::json& section, std::string& error) {
    AdSettings settings;
    // A null section is valid and means all defaults; another non-object, such as an array, is an
    // error.
    if (section.is_null()) {
        return settings;
    }
    if (!section.is_object()) {
        error = "ads: must be an object";
        return std::nullopt;
    }
    // The && chain stops at the first failure, so a later member cannot overwrite its message.
    // Values already read stay in the local struct and are dropped with it.
    const bool ok = ReadText(section, "sdkKey", settings.sdkKey, error) &&
                    ReadText(section, "mediationPlatform", settings.mediationPlatform, error) &&
                    ReadText(section, "interstitialUnitId", settings.interstitialUnitId, error) &&
                    ReadText(section, "rewardedUnitId", settings.rewardedUnitId, error) &&
                    ReadText(section, "bannerUnitId", settings.bannerUnitId, error) &&
                    ReadText(section, "mrecUnitId", settings.mrecUnitId, error) &&
                    ReadText(section, "appOpenUnitId", settings.appOpenUnitId, error) &&
                    ReadText(section, "fallbackInterstitialUnitId", settings.fallbackInterstitialUnitId, error) &&
                    ReadText(section, "requestKeyword", settings.requestKeyword, error) &&
                    ReadNumber(section, "fillRate", 0.0, 1.0, settings.fillRate, error) &&
                    ReadNumber(section, "loadLatency", 0.0, 60.0, settings.loadLatency, error) &&
                    ReadNumber(section, "revenuePerImpression", 0.0, 1000.0, settings.revenuePerImpression, error);
    if (!ok) {
        return std::nullopt;
    }
    if (const auto it = section.find("consentRequired"); it != section.end()) {
        // Only a JSON true or false is accepted; 0, 1 and "true" are errors.
        if (!it->is_boolean()) {
            error = "ads.consentRequired: must be true or false";
            return std::nullopt;
        }
        settings.consentRequired = it->get<bool>();
    }
    return settings;
}

}  // namespace platform
