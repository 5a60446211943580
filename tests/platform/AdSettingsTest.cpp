// The ad settings: defaults for what the section leaves out, its members read, and a clear
// error naming the member for a wrong one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdSettings.h"

using nlohmann::json;
using platform::AdSettings;

namespace {

// A null section and an empty object must give the same result: success, with each member checked
// here at its default. Accepting null lets a caller pass on a section that is not there.
TEST(AdSettingsTest, AMissingSectionOrMemberKeepsTheStandInsDefaults) {
    for (const json& section : {json(nullptr), json::object()}) {
        std::string error;
        const auto settings = AdSettings::FromJson(section, error);
        ASSERT_TRUE(settings.has_value()) << error;
        EXPECT_DOUBLE_EQ(settings->fillRate, 1.0);
        EXPECT_DOUBLE_EQ(settings->loadLatency, 0.5);
        EXPECT_FALSE(settings->consentRequired);
        // The key's text is left open; it only has to be non-empty, so a new default key does not
        // break this test.
        EXPECT_FALSE(settings->sdkKey.empty());
    }
}

// Each text member gets a letter of its own, so a member filled from another one's key shows up as
// a wrong letter in the comparison.
TEST(AdSettingsTest, ReadsEveryMember) {
    std::string error;
    const auto settings = AdSettings::FromJson(json::parse(R"({
        "sdkKey": "k", "mediationPlatform": "p", "interstitialUnitId": "i", "rewardedUnitId": "r",
        "bannerUnitId": "b", "mrecUnitId": "m", "appOpenUnitId": "a", "fallbackInterstitialUnitId": "f",
        "requestKeyword": "w", "fillRate": 0.25, "loadLatency": 2, "revenuePerImpression": 0.5,
        "consentRequired": true})"),
                                               error);
    // Stops here on a failure, because the lines below read through the optional.
    ASSERT_TRUE(settings.has_value()) << error;
    const std::vector<std::string> texts = {settings->sdkKey,
                                            settings->mediationPlatform,
                                            settings->interstitialUnitId,
                                            settings->rewardedUnitId,
                                            settings->bannerUnitId,
                                            settings->mrecUnitId,
                                            settings->appOpenUnitId,
                                            settings->fallbackInterstitialUnitId,
                                            settings->requestKeyword};
    EXPECT_EQ(texts, (std::vector<std::string>{"k", "p", "i", "r", "b", "m", "a", "f", "w"}));
    EXPECT_DOUBLE_EQ(settings->fillRate, 0.25);
    // The section gives the latency as the integer 2, so whole numbers must be accepted for a
    // fractional member.
    EXPECT_DOUBLE_EQ(settings->loadLatency, 2.0);
    EXPECT_DOUBLE_EQ(settings->revenuePerImpression, 0.5);
    EXPECT_TRUE(settings->consentRequired);
}

// Both ends of the fill rate are tried, just outside 0 to 1, then wrong types: a number is not
// taken for a truth value, and an array is no section.
TEST(AdSettingsTest, AWrongMemberIsNamedInTheError) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"fillRate": 1.5})", "ads.fillRate"},
        {R"({"fillRate": -0.1})", "ads.fillRate"},
        {R"({"loadLatency": "slow"})", "ads.loadLatency"},
        {R"({"sdkKey": 5})", "ads.sdkKey"},
        {R"({"consentRequired": 1})", "ads.consentRequired"},
        {R"([1, 2])", "ads"},
    };
    for (const auto& [text, member] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(AdSettings::FromJson(json::parse(text), error).has_value());
        // A search from position 0 backwards can match only at the very start, so 0 means the
        // error opens with the member. The colon matters for the last case: "ads:" does not match
        // an error that opens with "ads.fillRate:".
        EXPECT_EQ(error.rfind(member + ":", 0), 0U) << error;
    }
}

}  // namespace
