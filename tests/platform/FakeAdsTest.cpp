// The hand-driven ad fakes: every control reaches the listeners of its format through the
// dispatcher, a frame later; calls are recorded; a dropped network fails loads at once; the
// second network's loads, ads and consent steps answer only when told.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "platform/FakeAds.h"
#include "platform/Services.h"

using platform::AdFormat;
using platform::AdInfo;
using platform::FakeAds;
using platform::SecondAdNetwork;

namespace {

// Every test uses the same unit id, which stays unambiguous because each test, and each table case
// below, builds its own Rig.
const std::string kUnit = "unit";

// Ties one fake to one runtime: controls called on ads post through rt's dispatcher, and the
// listeners made by Recorder write what arrives into heard. Those listeners capture this, so a Rig
// must stay where it was built while they are registered.
struct Rig {
    Rig() : ads(rt.dispatcher()) {}

    // Builds a listener that turns each event into one line of text starting with its tag, so a
    // test can check who heard what, and in which order, by comparing string lists. The tag is
    // captured by value because the parameter is gone by the time an event arrives.
    platform::AdListener Recorder(const std::string& tag) {
        platform::AdListener l;
        l.onLoaded = [this, tag](const AdInfo& i) { heard.push_back(tag + " loaded " + i.adUnitId + " " + i.format); };
        l.onLoadFailed = [this, tag](const std::string& u, const platform::AdError& e) {
            heard.push_back(tag + " load failed " + u + " " + e.message);
        };
        l.onDisplayed = [this, tag](const AdInfo&) { heard.push_back(tag + " displayed"); };
        l.onDisplayFailed = [this, tag](const platform::AdError& e, const AdInfo&) {
            heard.push_back(tag + " display failed " + e.message);
        };
        l.onClicked = [this, tag](const AdInfo&) { heard.push_back(tag + " clicked"); };
        l.onHidden = [this, tag](const AdInfo&) { heard.push_back(tag + " hidden"); };
        l.onRewardReceived = [this, tag](const AdInfo&) { heard.push_back(tag + " reward"); };
        // std::to_string writes six decimals, so 0.25 is recorded as 0.250000; an expected line
        // has to be built with the same call, not typed as 0.25.
        l.onRevenuePaid = [this, tag](const AdInfo& i) {
            heard.push_back(tag + " revenue " + i.networkName + " " + i.adUnitId + " " + i.format + " " +
                            std::to_string(i.revenue));
        };
        return l;
    }

    // rt must stay declared above ads: members are constructed in declaration order, and the
    // constructor passes rt's dispatcher to ads. Destruction runs in reverse, so the dispatcher
    // also outlives the fake.
    engine::Runtime rt;
    FakeAds ads;
    std::vector<std::string> heard;
};

TEST(FakeAdsTest, EachControlReachesTheListenersOfItsFormatAFrameLater) {
    struct Case {
        const char* name;
        AdFormat format;
        std::function<void(FakeAds&)> control;
        std::string expected;
    };
    // Each row pairs one control with the exact line it should produce. The tag opening that line
    // names the format whose listener must hear it.
    const std::vector<Case> cases = {
        {"load now", AdFormat::Interstitial, [](FakeAds& a) { a.FinishLoad(AdFormat::Interstitial, kUnit); },
         "inter loaded unit INTER"},
        {"fail now", AdFormat::Rewarded, [](FakeAds& a) { a.FailLoad(AdFormat::Rewarded, kUnit, "timeout"); },
         "reward load failed unit timeout"},
        {"display", AdFormat::Interstitial, [](FakeAds& a) { a.Display(AdFormat::Interstitial, kUnit); },
         "inter displayed"},
        {"fail to display", AdFormat::Rewarded, [](FakeAds& a) { a.FailDisplay(AdFormat::Rewarded, kUnit, "broken"); },
         "reward display failed broken"},
        {"click", AdFormat::Mrec, [](FakeAds& a) { a.Click(AdFormat::Mrec, kUnit); }, "mrec clicked"},
        {"close", AdFormat::Interstitial, [](FakeAds& a) { a.Close(AdFormat::Interstitial, kUnit); }, "inter hidden"},
        {"grant the reward", AdFormat::Rewarded, [](FakeAds& a) { a.GrantReward(kUnit); }, "reward reward"},
        {"pay revenue", AdFormat::Banner, [](FakeAds& a) { a.PayRevenue(AdFormat::Banner, kUnit, 0.25, "NetX"); },
         "banner revenue NetX unit BANNER " + std::to_string(0.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Rig per case keeps events and readiness left by one control from reaching the
        // next.
        Rig rig;
        // All four formats get a listener although a case concerns just one of them; an event sent
        // to the wrong format would then appear as a wrong or extra line.
        rig.ads.AddListener(AdFormat::Interstitial, rig.Recorder("inter"));
        rig.ads.AddListener(AdFormat::Rewarded, rig.Recorder("reward"));
        rig.ads.AddListener(AdFormat::Banner, rig.Recorder("banner"));
        rig.ads.AddListener(AdFormat::Mrec, rig.Recorder("mrec"));
        c.control(rig.ads);
        // Nothing may arrive inside the control call itself; game code relies on callbacks coming
        // later, from the dispatcher.
        EXPECT_TRUE(rig.heard.empty());
        rig.rt.RunFrames(1);
        EXPECT_EQ(rig.heard, std::vector<std::string>{c.expected});
    }
}

// No frame runs in this test, so it shows that readiness changes inside the control call, ahead of
// the event that listeners get a frame later.
TEST(FakeAdsTest, ReadinessFollowsLoadsDisplayFailuresAndCloses) {
    Rig rig;
    rig.ads.LoadInterstitial(kUnit);
    EXPECT_EQ(rig.ads.LoadCalls(AdFormat::Interstitial, kUnit), 1);
    // Asking for a load is not enough: the ad becomes ready when the test finishes the load.
    EXPECT_FALSE(rig.ads.IsInterstitialReady(kUnit));
    rig.ads.FinishLoad(AdFormat::Interstitial, kUnit);
    EXPECT_TRUE(rig.ads.IsInterstitialReady(kUnit));
    rig.ads.ShowInterstitial(kUnit);
    EXPECT_EQ(rig.ads.ShowCalls(AdFormat::Interstitial, kUnit), 1);
    rig.ads.Close(AdFormat::Interstitial, kUnit);
    EXPECT_FALSE(rig.ads.IsInterstitialReady(kUnit));

    // FinishLoad works here without an earlier load request, so a test can make an ad ready in one
    // step.
    rig.ads.FinishLoad(AdFormat::Rewarded, kUnit);
    rig.ads.FailDisplay(AdFormat::Rewarded, kUnit);
    EXPECT_FALSE(rig.ads.IsRewardedReady(kUnit));
}

TEST(FakeAdsTest, InitialisationCompletesWhenToldAndADroppedNetworkFailsLoadsAtOnce) {
    Rig rig;
    rig.ads.AddListener(AdFormat::Banner, rig.Recorder("banner"));
    int initialised = 0;
    rig.ads.SetInitializedCallback([&] { ++initialised; });
    rig.ads.SetSdkKey("key");
    rig.ads.Initialize();
    // Several frames pass to show that Initialize does not complete by itself, however long the
    // game waits.
    rig.rt.RunFrames(3);
    EXPECT_EQ(initialised, 0);
    EXPECT_FALSE(rig.ads.IsInitialized());
    rig.ads.CompleteInitialization();
    rig.rt.RunFrames(1);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(rig.ads.IsInitialized());
    EXPECT_EQ(rig.ads.SdkKey(), "key");

    rig.ads.DropNetwork();
    // Creating a banner also starts its load, which is why the missing network is reported without
    // a separate load call.
    rig.ads.CreateBanner(kUnit, platform::BannerPosition::TopCenter);
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.heard, std::vector<std::string>{"banner load failed unit No network"});
    rig.ads.RestoreNetwork();
    rig.ads.CreateBanner(kUnit, platform::BannerPosition::TopCenter);
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.heard.size(), 1U);  // a load that waits for the test again
    // Both CreateBanner calls count, including the one whose load failed.
    EXPECT_EQ(rig.ads.StripOf(kUnit).creations, 2);
}

TEST(FakeAdsTest, ARemovedListenerHearsNothingEvenOfWhatWasAlreadyPosted) {
    Rig rig;
    const auto first = rig.ads.AddListener(AdFormat::Banner, rig.Recorder("first"));
    rig.ads.AddListener(AdFormat::Banner, rig.Recorder("second"));
    EXPECT_EQ(rig.ads.ListenerCount(AdFormat::Banner), 2);
    // The order matters: the event is posted while both listeners are registered, and the first is
    // removed before the frame that delivers it. Whether a listener still exists must therefore be
    // decided at delivery, not at posting.
    rig.ads.FinishLoad(AdFormat::Banner, kUnit);
    rig.ads.RemoveListener(first);
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.heard, std::vector<std::string>{"second loaded unit BANNER"});
    EXPECT_EQ(rig.ads.ListenerCount(AdFormat::Banner), 1);
}

TEST(FakeAdsTest, TheBannerKeepsWhatTheGameSetOnIt) {
    Rig rig;
    rig.ads.CreateBanner(kUnit, platform::BannerPosition::TopCenter);
    rig.ads.SetBannerExtraParameter(kUnit, "adaptive_banner", "false");
    rig.ads.SetBannerWidth(kUnit, 320.0f);
    rig.ads.SetBannerBackgroundColor(kUnit, {0.0f, 0.0f, 0.0f, 1.0f});
    rig.ads.ShowBanner(kUnit);
    // This is a copy taken now, so later calls do not change it; the check after HideBanner has to
    // ask for the strip again.
    const FakeAds::Strip strip = rig.ads.StripOf(kUnit);
    EXPECT_TRUE(strip.created);
    EXPECT_TRUE(strip.shown);
    EXPECT_EQ(strip.extras.at("adaptive_banner"), "false");
    EXPECT_FLOAT_EQ(strip.width, 320.0f);
    EXPECT_FLOAT_EQ(strip.background.a, 1.0f);
    rig.ads.HideBanner(kUnit);
    EXPECT_FALSE(rig.ads.StripOf(kUnit).shown);
}

TEST(FakeAdsTest, SecondNetworkAdsLoadOpenPayAndCloseWhenTold) {
    Rig rig;
    // The load callback hands the ad over as a shared pointer, and the test keeps its own share so
    // it can still use the ad after closing it.
    std::shared_ptr<SecondAdNetwork::Ad> ad;
    std::vector<std::string> events;
    SecondAdNetwork::AdRequest request;
    request.keywords = {"plugin"};
    rig.ads.LoadAppOpenAd("open", SecondAdNetwork::Orientation::Portrait, request,
                          [&](std::shared_ptr<SecondAdNetwork::Ad> loaded, std::optional<platform::AdError> error) {
                              // An error present means the load failed; the same callback serves
                              // both outcomes.
                              events.push_back(error ? "load failed " + error->message : "loaded");
                              ad = std::move(loaded);
                          });
    EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::AppOpen), 1);
    EXPECT_EQ(rig.ads.SecondRequests().front().keywords, std::vector<std::string>{"plugin"});
    EXPECT_EQ(rig.ads.LastAppOpenOrientation(), SecondAdNetwork::Orientation::Portrait);
    // Returns true because one load was waiting. That answers the request, so the next call finds
    // none and returns false.
    EXPECT_TRUE(rig.ads.FailSecondLoad(AdFormat::AppOpen, "no fill"));
    EXPECT_FALSE(rig.ads.FailSecondLoad(AdFormat::AppOpen));  // nothing pending any more
    rig.rt.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"load failed no fill"});

    // The failed request is used up, so a second one is needed before FinishSecondLoad has
    // anything to answer.
    rig.ads.LoadAppOpenAd("open", SecondAdNetwork::Orientation::Portrait, request,
                          [&](std::shared_ptr<SecondAdNetwork::Ad> loaded, std::optional<platform::AdError>) {
                              events.push_back("loaded");
                              ad = std::move(loaded);
                          });
    rig.ads.FinishSecondLoad(AdFormat::AppOpen);
    rig.rt.RunFrames(1);
    // Stops the test here if no ad came, since the lines below dereference it.
    ASSERT_NE(ad, nullptr);
    // The handlers go on before Show so that no event of the showing can be missed.
    ad->AddOpenedHandler([&] { events.push_back("opened"); });
    ad->AddPaidHandler(
        [&](const SecondAdNetwork::AdValue& v) { events.push_back("paid " + std::to_string(v.valueMicros)); });
    ad->AddClosedHandler([&] { events.push_back("closed"); });
    ad->AddFailedToShowHandler([&](const platform::AdError& e) { events.push_back("failed " + e.message); });
    ad->Show();
    EXPECT_EQ(rig.ads.ShownSecondAd(), ad);
    // Three events are posted in a row and a single frame delivers them all, in posting order.
    rig.ads.OpenSecondAd();
    rig.ads.PaySecondAd(1500);
    rig.ads.CloseSecondAd();
    rig.rt.RunFrames(1);
    // The list covers the whole test, so it still begins with the failed first load.
    EXPECT_EQ(events, (std::vector<std::string>{"load failed no fill", "loaded", "opened", "paid 1500", "closed"}));
    // Closing releases the fake's hold on the shown ad, while the test's own pointer stays valid.
    EXPECT_EQ(rig.ads.ShownSecondAd(), nullptr);

    // A second Show is reported through the failed-to-show handler, again a frame later.
    ad->Show();  // shown once already
    rig.rt.RunFrames(1);
    EXPECT_EQ(events.back(), "failed The ad cannot be shown");
}

TEST(FakeAdsTest, ConsentStepsAnswerOnceEachWhenTold) {
    Rig rig;
    std::vector<std::string> steps;
    // Makes a callback that logs the step name, followed by the error message if there is one:
    // "form" with the error "offline" gives "form offline", while "updated" without an error stays
    // "updated". The name is copied because the string passed in is a temporary.
    auto record = [&](const std::string& name) {
        return [&steps, name](std::optional<platform::AdError> error) {
            steps.push_back(name + (error ? " " + error->message : ""));
        };
    };
    rig.ads.SetConsentStatus(SecondAdNetwork::ConsentStatus::Required);
    rig.ads.RequestConsentInfoUpdate({.tagForUnderAgeOfConsent = false}, record("updated"));
    // Guards the dereference on the next line, which is undefined on an empty optional.
    ASSERT_TRUE(rig.ads.LastConsentParameters().has_value());
    EXPECT_FALSE(rig.ads.LastConsentParameters()->tagForUnderAgeOfConsent);
    rig.ads.CompleteConsentUpdate();
    rig.ads.CompleteConsentUpdate();  // answered already: nothing more
    rig.ads.LoadConsentForm(record("form"));
    rig.ads.CompleteFormLoad(platform::AdError{7, "offline"});
    // The fake lets the form be shown even though its load just failed; keeping the right order is
    // left to the code under test.
    rig.ads.ShowConsentForm(record("dismissed"));
    rig.ads.DismissForm();
    rig.rt.RunFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"updated", "form offline", "dismissed"}));
    EXPECT_EQ(rig.ads.ConsentFormShows(), 1);
    // The status stays as the test set it: neither the update nor the dismissal changes it.
    EXPECT_EQ(rig.ads.GetConsentStatus(), SecondAdNetwork::ConsentStatus::Required);
}

TEST(FakeAdsTest, ServicesHandOutTheInstalledNetworksAndSafeDefaultsOtherwise) {
    Rig rig;
    {
        // One fake is installed behind both interfaces, each with its own scope, and both end at
        // the closing brace.
        platform::Services::Scoped<platform::MediationAds> useAds{rig.ads};
        platform::Services::Scoped<SecondAdNetwork> useSecond{rig.ads};
        // The cast picks the base part of the fake before comparing; with two bases, their
        // addresses within one object can differ.
        EXPECT_EQ(&platform::Services::Ads(), static_cast<platform::MediationAds*>(&rig.ads));
        EXPECT_EQ(&platform::Services::SecondNetwork(), static_cast<SecondAdNetwork*>(&rig.ads));
    }
    platform::MediationAds& none = platform::Services::Ads();
    EXPECT_NE(&none, static_cast<platform::MediationAds*>(&rig.ads));
    // The default accepts these calls without effect, so code that runs with nothing installed
    // sees ads that never become ready.
    none.Initialize();
    none.LoadInterstitial(kUnit);
    rig.rt.RunFrames(2);
    EXPECT_FALSE(none.IsInitialized());
    EXPECT_FALSE(none.IsInterstitialReady(kUnit));
    EXPECT_FALSE(platform::Services::SecondNetwork().IsConsentFormAvailable());
}

}  // namespace
