// The ads manager on the desktop stand-ins, as the game runs it: an interstitial asked for,
// shown as a card and closed by a tap leaves its events in analytics.jsonl in the order the
// player's session made them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/ads/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfigTestRig.h"
#include "platform/CardTaps.h"
#include "platform/DesktopAds.h"
#include "platform/DesktopAnalytics.h"
#include "platform/DesktopAttribution.h"
#include "platform/Services.h"

namespace {

// Runs a real AdsManager against the desktop ad, analytics and attribution services, then reads
// back the event file they leave. The services are built on the session's runtime and registered
// for as long as the fixture lives. Boot has to come before any use of the manager; the test then
// asks for an ad, closes its card and compares the lines InterstitialLines picks out. Members
// depend on the ones declared above them, and reverse destruction ends the registrations before
// the services, and the services before the session.
struct AdsManagerDesktopTest : ::testing::Test {
    testsupport::ServicesTestRig rig;
    std::unique_ptr<testsupport::ServicesSession> session = rig.Start();
    engine::Runtime& rt = session->rt;
    platform::AdSettings settings;
    platform::DesktopAds ads{rt, settings};
    platform::DesktopAnalytics analytics{rig.dir.path(), rig.writer, rt.wallClock()};
    platform::DesktopAttribution attribution{analytics};
    platform::Services::Scoped<platform::MediationAds> useAds{ads};
    platform::Services::ScopedAnalytics useAnalytics{analytics};
    platform::Services::Scoped<platform::AttributionService> useAttribution{attribution};
    AdsManager* manager = nullptr;

    void Boot() {
        engine::Scene& scene = rt.scene();
        const engine::BuildScope build(scene);
        scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        manager = &scene.CreateObject("AdsManager").AddComponent<AdsManager>();
        // The manager gets the same settings the ads service was built with, so both speak of the
        // same unit ids.
        manager->settings = settings;
    }

    // "channel name [placement]" for every line of the file about the interstitial: its
    // "inter_ad" events, its attribution events and its revenue pair.
    [[nodiscard]] std::vector<std::string> InterstitialLines() {
        // Lines still held by the writer would be absent from the file, so they are flushed before
        // it is read.
        rig.writer.Flush();
        std::istringstream file(testsupport::ReadFile(analytics.FilePath()));
        std::vector<std::string> lines;
        // Emptied on each call, since the whole file is read again and earlier impressions would
        // otherwise be there twice.
        impressions.clear();
        for (std::string line; std::getline(file, line);) {
            const nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
            const std::string name = event["name"].get<std::string>();
            const bool impression = name == "ad_impression" || name == "ad_impression_abi";
            // Two filters in one condition: a revenue event is skipped unless its format is INTER,
            // any other event unless it is inter_ad or starts with af_inters_. So ad_impression
            // for another format is dropped, while af_inters_displayed stays.
            if (impression ? event["params"]["ad_format"] != "INTER"
                           : name != "inter_ad" && !name.starts_with("af_inters_")) {
                continue;
            }
            std::ostringstream text;
            text << event["channel"].get<std::string>() << ' ' << name;
            // The placement is optional: an inter_ad event with one gives "analytics inter_ad
            // InterstitialAdClosedEvent", an ad_impression without one just "analytics
            // ad_impression".
            if (event.contains("params") && event["params"].contains("placement")) {
                text << ' ' << event["params"]["placement"].get<std::string>();
            }
            lines.push_back(text.str());
            if (impression) {
                impressions.push_back(event["params"]);
            }
        }
        return lines;
    }
    // Parameters of the revenue events found by the last InterstitialLines call, in file order;
    // empty until it has run. Ordered JSON keeps the keys as written, which the test compares.
    std::vector<nlohmann::ordered_json> impressions;
};

TEST_F(AdsManagerDesktopTest, AnInterstitialLeavesItsEventsRevenueAndAttributionInOrder) {
    Boot();
    rt.RunFor(3.0);  // the SDK starts and every format has loaded
    manager->SetDone();
    ASSERT_TRUE(ads.IsInterstitialReady(settings.interstitialUnitId));

    int runs = 0;
    manager->ShowAdUnit([&] { ++runs; }, "select_normal");
    rt.RunFor(1.6);
    ASSERT_TRUE(ads.Cards().IsShown(platform::PlatformCards::kInterstitial));
    EXPECT_TRUE(rt.InBackground());
    // The continuation is counted only after the card is closed and two more frames have run, and
    // must have run once by then.
    testsupport::TapClose(rt, ads.Cards(), platform::PlatformCards::kInterstitial);
    rt.RunFrames(2);
    EXPECT_EQ(runs, 1);

    // Both channels write to one file, so this checks the order between analytics and attribution
    // as well as within each.
    EXPECT_EQ(InterstitialLines(), (std::vector<std::string>{
                                       "analytics inter_ad InterstitialAdLoadedEvent",
                                       "analytics inter_ad InterstitialAdLoadedEvent_TimeLoad_0",
                                       "attribution af_inters_logicgame",
                                       "attribution af_inters_successfullyloaded",
                                       "attribution af_inters_displayed",
                                       "analytics ad_impression",
                                       "analytics ad_impression_abi",
                                       "analytics inter_ad InterstitialAdClosedEvent",
                                       "analytics inter_ad InterstitialAdClosedEvent_select_normal",
                                   }));
    // Guards the indexing below; the two revenue events must differ in name only, with equal
    // parameters.
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0], impressions[1]);
    std::vector<std::string> keys;
    for (const auto& item : impressions[0].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(impressions[0]["ad_platform"], settings.mediationPlatform);
    EXPECT_EQ(impressions[0]["ad_source"], platform::DesktopAds::kNetworkName);
    EXPECT_EQ(impressions[0]["ad_unit_name"], settings.interstitialUnitId);
    EXPECT_EQ(impressions[0]["ad_format"], "INTER");
    EXPECT_EQ(impressions[0]["currency"], "USD");
}

}  // namespace
