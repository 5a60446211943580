// The desktop ad stand-in on the virtual clock: load latency and fill, the cards and the game in
// the background while one is up, the order and the delivery of every callback, the rewarded
// countdown, the banner and the rectangle, the second network's app-open ad and the consent card.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/UiSystem.h"
#include "platform/CardTaps.h"
#include "platform/DesktopAds.h"
#include "platform/FakeReachability.h"
#include "platform/Services.h"

using platform::AdFormat;
using platform::AdInfo;
using platform::DesktopAds;
using platform::PlatformCards;
using platform::SecondAdNetwork;

namespace {

// Each format has its own unit name, so a line in the heard list tells which ad it belongs to.
const std::string kInter = "inter-unit";
const std::string kReward = "reward-unit";
const std::string kBanner = "banner-unit";
const std::string kMrec = "mrec-unit";

// A runtime, the stand-in and a listener on every format that writes what it hears as lines.
struct Rig {
    // The listeners capture this rig by address, so a rig has to stay where it was built and must
    // not be copied or moved.
    explicit Rig(platform::AdSettings settings = {}) : ads(rt, settings) {
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Mrec}) {
            platform::AdListener listener;
            listener.onLoaded = [this](const AdInfo& info) { heard.push_back("loaded " + info.adUnitId); };
            // The message is kept in the line, so a test can tell a load that found no fill from
            // one that failed for another reason.
            listener.onLoadFailed = [this](const std::string& unit, const platform::AdError& error) {
                heard.push_back("load failed " + unit + " " + error.message);
            };
            listener.onDisplayed = [this](const AdInfo& info) { heard.push_back("displayed " + info.adUnitId); };
            listener.onDisplayFailed = [this](const platform::AdError&, const AdInfo& info) {
                heard.push_back("display failed " + info.adUnitId);
            };
            listener.onHidden = [this](const AdInfo& info) { heard.push_back("hidden " + info.adUnitId); };
            listener.onRewardReceived = [this](const AdInfo& info) { heard.push_back("reward " + info.adUnitId); };
            listener.onRevenuePaid = [this](const AdInfo& info) {
                heard.push_back("revenue " + info.adUnitId + " " + info.format + " " + info.networkName + " " +
                                std::to_string(info.revenue));
            };
            ads.AddListener(format, listener);
        }
    }

    // Loads a full-screen unit and waits for it.
    void Loaded(AdFormat format, const std::string& unit) {
        // Any format but Rewarded is loaded as an interstitial, so this helper is only for the two
        // full-screen formats.
        format == AdFormat::Rewarded ? ads.LoadRewarded(unit) : ads.LoadInterstitial(unit);
        // 0.6 seconds is just past the default latency of 0.5; a rig with a longer latency would
        // need a longer wait. The list is then emptied, so a test's expected lines begin with the
        // show and not with "loaded".
        rt.RunFor(0.6);
        heard.clear();
    }

    // The namespace is needed: inside this class the plain name finds this member, which hides the
    // shared function.
    void TapClose(const std::string& card) { testsupport::TapClose(rt, ads.Cards(), card); }

    // Call this only while the rewarded card is up, since the card, its text object and the text
    // component are used without a check.
    [[nodiscard]] std::string Countdown() {
        engine::SceneObject* text =
            testsupport::FindInCard(*ads.Cards().Find(PlatformCards::kRewarded), "tmpCountdown");
        return text->GetComponent<engine::Text>()->text;
    }

    engine::Runtime rt;
    DesktopAds ads;
    std::vector<std::string> heard;
};

// Formatted by the same function as the listener's lines, which gives six decimals: 0.001 becomes
// "0.001000". The amount is what a rig with default settings must report for one impression.
const std::string kRevenue = std::to_string(0.001);

TEST(DesktopAdsTest, AFullScreenLoadIsReadyAfterTheLatency) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        // A new rig for each format, so the second pass starts with an empty list and no ad loaded
        // by the first. That also lets both passes use the same unit name.
        Rig rig;
        const bool rewarded = format == AdFormat::Rewarded;
        rewarded ? rig.ads.LoadRewarded(kInter) : rig.ads.LoadInterstitial(kInter);
        // The two waits sit on either side of the default latency of 0.5 seconds: at 0.45 nothing
        // may have happened, at 0.55 the ad must be ready and reported once.
        rig.rt.RunFor(0.45);
        EXPECT_FALSE(rewarded ? rig.ads.IsRewardedReady(kInter) : rig.ads.IsInterstitialReady(kInter));
        EXPECT_TRUE(rig.heard.empty());
        rig.rt.RunFor(0.1);
        EXPECT_TRUE(rewarded ? rig.ads.IsRewardedReady(kInter) : rig.ads.IsInterstitialReady(kInter));
        EXPECT_EQ(rig.heard, std::vector<std::string>{"loaded " + kInter});
    }
}

TEST(DesktopAdsTest, NoFillFailsTheLoadAfterTheLatency) {
    platform::AdSettings settings;
    settings.fillRate = 0.0;
    settings.loadLatency = 2.0;
    Rig rig(settings);
    rig.ads.LoadInterstitial(kInter);
    // With a latency of 2 seconds, silence at 1.9 and the failure by 2.1 show that a load without
    // fill takes as long as a successful one instead of failing at once.
    rig.rt.RunFor(1.9);
    EXPECT_TRUE(rig.heard.empty());
    rig.rt.RunFor(0.2);
    EXPECT_EQ(rig.heard, std::vector<std::string>{"load failed " + kInter + " No fill"});
    EXPECT_FALSE(rig.ads.IsInterstitialReady(kInter));

    // The app's --ad-fill turns it back on for later loads.
    rig.ads.SetFillRate(1.0);
    // The load that failed is over, so a new one has to be asked for; it is ready only after the
    // full latency again.
    rig.ads.LoadInterstitial(kInter);
    rig.rt.RunFor(2.1);
    EXPECT_TRUE(rig.ads.IsInterstitialReady(kInter));
}

// With the network down (--offline, a script's "network off") nothing fills, on either network,
// until it is back.
TEST(DesktopAdsTest, WhileTheNetworkIsDownEveryLoadFailsWithNoFill) {
    // The network and its registration are declared before the rig, so they are still in place
    // when the rig is destroyed at the end of the test.
    platform::FakeReachability network;
    const platform::Services::Scoped<platform::Reachability> useNetwork(network);
    Rig rig;
    network.DropNetwork();
    int secondLoads = 0;
    int secondFailures = 0;
    // Counts all answers apart from the failures. A failure counts only with no ad and the "No
    // fill" message, so an answer that gave both an ad and an error would not pass for one.
    const auto onSecond = [&](std::shared_ptr<SecondAdNetwork::Ad> ad, std::optional<platform::AdError> error) {
        ++secondLoads;
        if (!ad && error && error->message == "No fill") {
            ++secondFailures;
        }
    };
    // Asks once for every kind of ad on both networks and waits past the latency. The rectangle is
    // created but never shown, which is why only the banner's card is expected once the network is
    // back.
    const auto loadEverything = [&] {
        rig.ads.LoadInterstitial(kInter);
        rig.ads.LoadRewarded(kReward);
        rig.ads.CreateBanner(kBanner, platform::BannerPosition::TopCenter);
        rig.ads.ShowBanner(kBanner);
        rig.ads.CreateMrec(kMrec, platform::MrecPosition::CenterLeft);
        rig.ads.LoadAppOpenAd("app-open", SecondAdNetwork::Orientation::Portrait, {}, onSecond);
        rig.ads.LoadInterstitialAd("fallback", {}, onSecond);
        rig.rt.RunFor(0.6);
    };
    loadEverything();
    std::vector<std::string> failed = rig.heard;
    // The four loads come due together and their order is not what this test is about, so the
    // lines are sorted before they are compared.
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed,
              (std::vector<std::string>{"load failed " + kBanner + " No fill", "load failed " + kInter + " No fill",
                                        "load failed " + kMrec + " No fill", "load failed " + kReward + " No fill"}));
    EXPECT_EQ(secondFailures, 2);
    EXPECT_FALSE(rig.ads.IsInterstitialReady(kInter));
    EXPECT_TRUE(rig.ads.ShownCards().empty());

    network.RestoreNetwork();
    rig.heard.clear();
    // The same units are asked for again, so an earlier failure must not keep a unit from loading
    // later.
    loadEverything();
    EXPECT_TRUE(rig.ads.IsInterstitialReady(kInter));
    EXPECT_TRUE(rig.ads.IsRewardedReady(kReward));
    EXPECT_EQ(rig.ads.ShownCards(), std::vector<std::string>{PlatformCards::kBanner});
    // Two loads in each of two rounds make four answers. The failures stay at the two of the first
    // round, so the second round added none.
    EXPECT_EQ(secondLoads, 4);
    EXPECT_EQ(secondFailures, 2);
}

TEST(DesktopAdsTest, ShowingAnAdThatIsNotReadyFailsToDisplay) {
    Rig rig;
    rig.ads.ShowInterstitial(kInter);
    EXPECT_TRUE(rig.heard.empty());  // through the dispatcher, never from inside the call
    // One frame delivers the waiting callback. A refused show must leave no card behind and must
    // not send the game to the background.
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.heard, std::vector<std::string>{"display failed " + kInter});
    EXPECT_TRUE(rig.ads.ShownCards().empty());
    EXPECT_FALSE(rig.rt.InBackground());
}

TEST(DesktopAdsTest, AnInterstitialSendsTheGameAwayAndReportsRevenueThenHiddenWhenClosed) {
    Rig rig;
    rig.Loaded(AdFormat::Interstitial, kInter);
    // Taken before the show, to prove below that game frames stop while the card covers the game.
    const int framesBefore = rig.rt.time().frameCount;

    rig.ads.ShowInterstitial(kInter);
    // As with a failed show, nothing may be heard from inside the call itself, so a caller can
    // finish its own work before the callbacks run.
    EXPECT_TRUE(rig.heard.empty());
    rig.rt.RunFor(1.0);
    EXPECT_TRUE(rig.rt.InBackground());
    EXPECT_EQ(rig.ads.ShownCards(), std::vector<std::string>{PlatformCards::kInterstitial});
    // A whole second has run by now, yet at most one frame may have been counted, which leaves
    // room for the frame in which the card comes up.
    EXPECT_LE(rig.rt.time().frameCount, framesBefore + 1);  // no game frame while the card is up
    // Showing uses the ad up, so the unit has to be loaded again before the next show.
    EXPECT_FALSE(rig.ads.IsInterstitialReady(kInter));

    // The close button works with the game in the background: the stand-in takes the input.
    rig.TapClose(PlatformCards::kInterstitial);
    // The card is gone as soon as the tap is done, while the return from the background is checked
    // a frame later.
    EXPECT_TRUE(rig.ads.ShownCards().empty());
    rig.rt.RunFrames(1);
    EXPECT_FALSE(rig.rt.InBackground());
    EXPECT_EQ(rig.heard,
              (std::vector<std::string>{"displayed " + kInter, "revenue " + kInter + " INTER DesktopTest " + kRevenue,
                                        "hidden " + kInter}));
}

TEST(DesktopAdsTest, TheRewardedCardGrantsTheRewardOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        double closeAfter;  // seconds; 0 = never closed by hand
        std::vector<std::string> expected;
    };
    // The two lists differ only in the reward line. Revenue is due either way, since the ad was
    // displayed, and in the watched case the reward must come before both the revenue and
    // "hidden".
    const std::vector<Case> cases = {
        {"closed early",
         2.0,
         {"displayed " + kReward, "revenue " + kReward + " REWARDED DesktopTest " + kRevenue, "hidden " + kReward}},
        {"watched",
         0.0,
         {"displayed " + kReward, "reward " + kReward, "revenue " + kReward + " REWARDED DesktopTest " + kRevenue,
          "hidden " + kReward}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Loaded(AdFormat::Rewarded, kReward);
        rig.ads.ShowRewarded(kReward);
        rig.rt.RunFrames(2);
        EXPECT_EQ(rig.Countdown(), "5");
        // The countdown is in seconds: two seconds on, the 5 has become 3.
        rig.rt.RunFor(2.0);
        EXPECT_EQ(rig.Countdown(), "3");
        if (c.closeAfter > 0.0) {
            rig.TapClose(PlatformCards::kRewarded);
        } else {
            // Three more seconds complete the five (2 + 3), and the card must then close without a
            // tap.
            rig.rt.RunFor(3.0);
        }
        EXPECT_FALSE(rig.ads.Cards().IsShown(PlatformCards::kRewarded));
        // An ad closed after two seconds would have reached its end three seconds later, so ten
        // seconds are enough to catch a reward granted after closing, or a second "hidden".
        rig.rt.RunFor(10.0);  // nothing more comes later
        EXPECT_FALSE(rig.rt.InBackground());
        EXPECT_EQ(rig.heard, c.expected);
    }
}

TEST(DesktopAdsTest, BannerAndRectangleAppearWhenLoadedAndShownAndReportRevenueWhenShown) {
    Rig rig;
    rig.ads.CreateBanner(kBanner, platform::BannerPosition::TopCenter);
    // Shown before its load is done: the request has to be remembered, so that the card appears by
    // itself when the load arrives.
    rig.ads.ShowBanner(kBanner);
    rig.ads.CreateMrec(kMrec, platform::MrecPosition::CenterLeft);
    rig.rt.RunFor(0.3);
    EXPECT_TRUE(rig.ads.ShownCards().empty());  // asked for, not loaded yet

    rig.rt.RunFor(0.3);
    // Both units have loaded by now, at 0.6 seconds, but nobody has asked for the rectangle yet,
    // so only the banner is up.
    EXPECT_EQ(rig.ads.ShownCards(), std::vector<std::string>{PlatformCards::kBanner});
    rig.ads.ShowMrec(kMrec);
    rig.ads.HideBanner(kBanner);
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.ads.ShownCards(), std::vector<std::string>{PlatformCards::kMrec});
    EXPECT_FALSE(rig.rt.InBackground());  // neither covers the game

    // Places are checked in reference units, on a screen 1080 high. At centre left the rectangle
    // touches the left edge, and its y is (1080 - 250) / 2 = 415.
    const engine::Rect mrec = rig.rt.ui().ReferenceRectOf(*rig.ads.Cards().Find(PlatformCards::kMrec));
    EXPECT_FLOAT_EQ(mrec.x, 0.0f);
    EXPECT_FLOAT_EQ(mrec.y, (1080.0f - 250.0f) / 2.0f);
    EXPECT_FLOAT_EQ(mrec.width, 300.0f);
    EXPECT_FLOAT_EQ(mrec.height, 250.0f);

    rig.ads.HideMrec(kMrec);
    // Hiding kept the loaded banner, so it comes back within a frame. The list at the end has no
    // second "loaded" line for it, only a second revenue line.
    rig.ads.ShowBanner(kBanner);
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.ads.ShownCards(), std::vector<std::string>{PlatformCards::kBanner});
    // The banner is centred on x 960, so with a width of 320 it starts at 800. Its y plus its
    // height is 1080 at the top of the screen, which shows that y counts upwards from the bottom
    // edge.
    const engine::Rect banner = rig.rt.ui().ReferenceRectOf(*rig.ads.Cards().Find(PlatformCards::kBanner));
    EXPECT_FLOAT_EQ(banner.width, 320.0f);
    EXPECT_FLOAT_EQ(banner.x + banner.width / 2.0f, 960.0f);
    EXPECT_FLOAT_EQ(banner.y + banner.height, 1080.0f);

    // One impression each time one comes on screen: the banner twice, the rectangle once.
    EXPECT_EQ(rig.heard,
              (std::vector<std::string>{"loaded " + kBanner, "revenue " + kBanner + " BANNER DesktopTest " + kRevenue,
                                        "loaded " + kMrec, "revenue " + kMrec + " MREC DesktopTest " + kRevenue,
                                        "revenue " + kBanner + " BANNER DesktopTest " + kRevenue}));
}

TEST(DesktopAdsTest, TheSecondNetworksAppOpenAdOpensAndReportsPaidThenClosed) {
    Rig rig;
    // The loaded ad is handed over through the callback and kept here, because the handlers and
    // both shows below work on this one object.
    std::shared_ptr<SecondAdNetwork::Ad> ad;
    std::vector<std::string> events;
    SecondAdNetwork::AdRequest request;
    request.keywords = {"keyword"};
    rig.ads.LoadAppOpenAd("app-open", SecondAdNetwork::Orientation::Portrait, request,
                          [&](std::shared_ptr<SecondAdNetwork::Ad> loaded, std::optional<platform::AdError> error) {
                              EXPECT_FALSE(error.has_value());
                              ad = std::move(loaded);
                          });
    // The second network waits for the same default latency: no ad at 0.45 seconds, one at 0.55.
    rig.rt.RunFor(0.45);
    EXPECT_EQ(ad, nullptr);
    rig.rt.RunFor(0.1);
    ASSERT_NE(ad, nullptr);
    // The handlers are added after the load and before the show, so that none of the show's events
    // is missed.
    ad->AddOpenedHandler([&] { events.push_back("opened"); });
    // The value comes in millionths of the currency unit: 1000 micros are 0.001, the same amount
    // the first network's revenue lines carry.
    ad->AddPaidHandler([&](const SecondAdNetwork::AdValue& value) {
        events.push_back("paid " + std::to_string(value.valueMicros) + " " + value.currencyCode);
    });
    ad->AddClosedHandler([&] { events.push_back("closed"); });
    ad->AddFailedToShowHandler([&](const platform::AdError&) { events.push_back("failed"); });

    ad->Show();
    rig.rt.RunFrames(2);
    EXPECT_TRUE(rig.rt.InBackground());
    EXPECT_EQ(rig.ads.ShownCards(), std::vector<std::string>{PlatformCards::kAppOpen});
    rig.TapClose(PlatformCards::kAppOpen);
    rig.rt.RunFrames(1);
    EXPECT_FALSE(rig.rt.InBackground());
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 1000 USD", "closed"}));

    // The handlers from the first show are still attached, so the refusal reaches the same list.
    // It arrives with the next frame, and no card may come up.
    ad->Show();  // an ad is shown once
    rig.rt.RunFrames(1);
    EXPECT_EQ(events.back(), "failed");
    EXPECT_TRUE(rig.ads.ShownCards().empty());
}

TEST(DesktopAdsTest, TheConsentCardIsRequiredOnlyWhenTheSettingSaysSo) {
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required);
        platform::AdSettings settings;
        settings.consentRequired = required;
        Rig rig(settings);
        std::vector<std::string> steps;
        // The update must succeed whether or not consent is needed; the setting only changes the
        // status read after it.
        rig.ads.RequestConsentInfoUpdate(
            {}, [&](std::optional<platform::AdError> error) { steps.push_back(error ? "update failed" : "updated"); });
        rig.rt.RunFrames(1);
        // The form is available in both cases, so its being available does not tell whether it has
        // to be shown; the status does.
        EXPECT_TRUE(rig.ads.IsConsentFormAvailable());
        EXPECT_EQ(rig.ads.GetConsentStatus(),
                  required ? SecondAdNetwork::ConsentStatus::Required : SecondAdNetwork::ConsentStatus::NotRequired);
        // Without a need for consent there is no card to work through, so the pass ends here.
        if (!required) {
            continue;
        }
        rig.ads.ShowConsentForm(
            [&](std::optional<platform::AdError> error) { steps.push_back(error ? "dismiss failed" : "dismissed"); });
        rig.rt.RunFrames(2);
        EXPECT_TRUE(rig.rt.InBackground());
        EXPECT_EQ(rig.ads.ShownCards(), std::vector<std::string>{PlatformCards::kConsent});
        rig.TapClose(PlatformCards::kConsent);
        rig.rt.RunFrames(1);
        EXPECT_EQ(steps, (std::vector<std::string>{"updated", "dismissed"}));
        // Closing the card moves the status from Required to Obtained, which lets a caller ask the
        // status instead of remembering that the form was shown.
        EXPECT_EQ(rig.ads.GetConsentStatus(), SecondAdNetwork::ConsentStatus::Obtained);
        EXPECT_FALSE(rig.rt.InBackground());
    }
}

TEST(DesktopAdsTest, ASecondFullScreenAdWhileOneIsUpFailsToDisplay) {
    Rig rig;
    rig.Loaded(AdFormat::Interstitial, kInter);
    // Both units are loaded before either is shown, so the second show can fail only because a
    // card is already up, not for want of an ad.
    rig.Loaded(AdFormat::Interstitial, "other");
    rig.ads.ShowInterstitial(kInter);
    // Called before a frame has run, so the first ad must already count as being up although its
    // "displayed" has not been delivered.
    rig.ads.ShowInterstitial("other");
    rig.rt.RunFrames(2);
    rig.TapClose(PlatformCards::kInterstitial);
    rig.rt.RunFrames(1);
    // The refused ad gets its one failure line and neither revenue nor "hidden", and the first ad
    // goes through its usual course undisturbed.
    EXPECT_EQ(rig.heard,
              (std::vector<std::string>{"displayed " + kInter, "display failed other",
                                        "revenue " + kInter + " INTER DesktopTest " + kRevenue, "hidden " + kInter}));
    // One close is enough to bring the game back, so the refused show must not have sent it to the
    // background a second time.
    EXPECT_FALSE(rig.rt.InBackground());
}

}  // namespace
