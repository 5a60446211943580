// The fallback interstitial: its continuation runs exactly once however the ad ends, the ad
// break lasts 1.5 s of real time with the touch router off, requests made while an ad is
// pending run at once, the network's own gate, and the capped load back-off.
#include "game/ads/GoogleMobileAdsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "FallbackAdsRig.h"

using platform::AdFormat;

namespace {

enum class Ending { NotLoaded, Closed, FailedToShow, NeverOpened, OpenedThenClosedLate };

struct EndingCase {
    const char* name;
    Ending ending;
    bool adShown;         // the network was asked to show the ad
    bool appOpenAllowed;  // canShowAOA set at once by the manager itself
};

class ContinuationOnce : public testing::TestWithParam<EndingCase> {};

TEST_P(ContinuationOnce, RunsExactlyOnceAndLeavesTheGameUsable) {
    const EndingCase& c = GetParam();
    FallbackAdsRig rig;
    if (c.ending != Ending::NotLoaded) {
        rig.LoadFallback();
    }
    int runs = 0;
    rig.manager->ShowInterstitialAd([&runs] { ++runs; });
    if (c.ending == Ending::NotLoaded) {
        EXPECT_EQ(runs, 1);
    } else {
        EXPECT_EQ(runs, 0);
        rig.rt.RunFor(GoogleMobileAdsManager::kAdBreakSeconds + 0.05);
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(rig.ads.ShownSecondAd() != nullptr, c.adShown);

    switch (c.ending) {
        case Ending::NotLoaded:
            break;
        case Ending::Closed:
            rig.ads.CloseSecondAd();
            break;
        case Ending::FailedToShow:
            rig.ads.FailSecondAdShow();
            break;
        case Ending::NeverOpened:
            rig.rt.RunFor(GoogleMobileAdsManager::kDisplayTimeout - 0.5);
            EXPECT_EQ(runs, 0) << "the guard fired early";
            rig.rt.RunFor(1.0);
            EXPECT_EQ(runs, 1) << "a silent network must not hold the navigation";
            // The network wakes up late: nothing runs a second time.
            rig.ads.OpenSecondAd();
            rig.ads.CloseSecondAd();
            break;
        case Ending::OpenedThenClosedLate:
            rig.ads.OpenSecondAd();
            rig.rt.RunFor(GoogleMobileAdsManager::kDisplayTimeout + 5.0);
            EXPECT_EQ(runs, 0) << "an ad on screen is not a silent one";
            rig.ads.CloseSecondAd();
            break;
    }
    rig.rt.RunFrames(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rig.appOpen->canShowAOA, c.appOpenAllowed);
    EXPECT_FALSE(rig.AdBreakShown());
    EXPECT_TRUE(rig.TouchRouterOn());
    EXPECT_FALSE(rig.manager->IsPending());

    rig.rt.RunFor(30.0);
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, ContinuationOnce,
                         testing::Values(EndingCase{"NotLoaded", Ending::NotLoaded, false, true},
                                         EndingCase{"Closed", Ending::Closed, true, false},
                                         EndingCase{"FailedToShow", Ending::FailedToShow, true, true},
                                         EndingCase{"NeverOpened", Ending::NeverOpened, true, true},
                                         EndingCase{"OpenedThenClosedLate", Ending::OpenedThenClosedLate, true, false}),
                         [](const testing::TestParamInfo<EndingCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST(GoogleMobileAdsManager, AdBreakLastsOneAndAHalfRealSecondsWithTheTouchRouterOff) {
    FallbackAdsRig rig;
    rig.LoadFallback();
    rig.rt.SetTimeScale(0.0f);  // the break runs on real time
    rig.manager->ShowInterstitialAd([] {});

    EXPECT_TRUE(rig.AdBreakShown());
    EXPECT_FALSE(rig.TouchRouterOn());
    rig.rt.RunFor(1.4);
    EXPECT_EQ(rig.ads.ShownSecondAd(), nullptr);
    EXPECT_FALSE(rig.TouchRouterOn());
    rig.rt.RunFor(0.15);
    ASSERT_NE(rig.ads.ShownSecondAd(), nullptr);
    // The popup stays under the fallback ad until it is closed.
    EXPECT_TRUE(rig.AdBreakShown());
    EXPECT_FALSE(rig.TouchRouterOn());

    rig.ads.CloseSecondAd();
    rig.rt.RunFrames(1);
    EXPECT_FALSE(rig.AdBreakShown());
    EXPECT_TRUE(rig.TouchRouterOn());
}

TEST(GoogleMobileAdsManager, RequestsWhileAnAdIsPendingRunAtOnceAndChangeNothing) {
    FallbackAdsRig rig;
    rig.LoadFallback();
    int first = 0;
    int duringBreak = 0;
    int onScreen = 0;
    rig.manager->ShowInterstitialAd([&first] { ++first; });
    rig.rt.RunFor(0.5);
    rig.manager->ShowInterstitialAd([&duringBreak] { ++duringBreak; });
    EXPECT_EQ(duringBreak, 1);
    rig.rt.RunFor(1.1);
    ASSERT_NE(rig.ads.ShownSecondAd(), nullptr);
    rig.manager->ShowInterstitialAd([&onScreen] { ++onScreen; });
    EXPECT_EQ(onScreen, 1);
    EXPECT_FALSE(rig.appOpen->canShowAOA) << "app-open ads stay off while the ad is up";
    EXPECT_TRUE(rig.AdBreakShown());

    rig.ads.CloseSecondAd();
    rig.rt.RunFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(duringBreak, 1);
    EXPECT_EQ(onScreen, 1);
}

TEST(GoogleMobileAdsManager, SilenceGuardStandsStillWhileTheGameIsInTheBackground) {
    FallbackAdsRig rig;
    rig.LoadFallback();
    int runs = 0;
    rig.manager->ShowInterstitialAd([&runs] { ++runs; });
    rig.rt.RunFor(1.6);
    // A full-screen card holds the game in the background far longer than the guard.
    rig.rt.PushBackground();
    rig.rt.RunFor(GoogleMobileAdsManager::kDisplayTimeout * 3);
    rig.ads.OpenSecondAd();
    rig.ads.CloseSecondAd();
    rig.rt.PopBackground();
    EXPECT_EQ(runs, 0);
    rig.rt.RunFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(rig.appOpen->canShowAOA) << "closed, not failed";
}

TEST(GoogleMobileAdsManager, OwnGateStaysClosedForTheIntervalAfterAnAd) {
    FallbackAdsRig rig;
    rig.LoadFallback();
    rig.manager->ShowInterstitialAd([] {});
    rig.rt.RunFor(1.6);
    rig.ads.CloseSecondAd();
    rig.rt.RunFor(GoogleMobileAdsManager::kReloadAfterAd + 0.1);
    ASSERT_EQ(rig.ads.PendingSecondLoads(AdFormat::Interstitial), 1) << "a new ad is requested after the close";
    rig.LoadFallback();

    rig.appOpen->canShowAOA = false;
    int skipped = 0;
    rig.manager->ShowInterstitialAd([&skipped] { ++skipped; });
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(rig.appOpen->canShowAOA);
    EXPECT_FALSE(rig.AdBreakShown());

    rig.rt.RunFor(GoogleMobileAdsManager::kDefaultAdsInterval);
    EXPECT_TRUE(rig.manager->doneAdsInterval);
    rig.manager->ShowInterstitialAd([] {});
    EXPECT_TRUE(rig.AdBreakShown());
}

TEST(GoogleMobileAdsManager, FailedLoadsRetryWithTheCappedBackOff) {
    FallbackAdsRig rig;
    for (const double delay : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
        ASSERT_TRUE(rig.ads.FailSecondLoad(AdFormat::Interstitial));
        rig.rt.RunFrames(1);
        rig.rt.RunFor(delay - 0.1);
        EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::Interstitial), 0) << "retry before " << delay << " s";
        rig.rt.RunFor(0.2);
        EXPECT_EQ(rig.ads.PendingSecondLoads(AdFormat::Interstitial), 1) << "no retry after " << delay << " s";
    }
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, "interstitial ad failed to load an ad with error : "));

    // A load that succeeds resets the count: the next failure waits 2 s again.
    rig.LoadFallback();
    EXPECT_EQ(rig.manager->interstitialRetryAttempt, 0);
}

TEST(GoogleMobileAdsManager, RequestCarriesTheKeywordAndTheUnitFromTheScene) {
    FallbackAdsRig rig;
    ASSERT_FALSE(rig.ads.SecondRequests().empty());
    EXPECT_EQ(rig.ads.SecondRequests().back().keywords,
              std::vector<std::string>{platform::AdSettings{}.requestKeyword});
}

// What let app-open ads back in during the break does not outlast it: the ad shuts them out as
// it shows, so the game's return from it offers none.
TEST(GoogleMobileAdsManager, AppOpenAdsLetBackInDuringTheBreakAreShutOutWhenTheAdShows) {
    FallbackAdsRig rig;
    rig.LoadFallback();
    rig.manager->ShowInterstitialAd([] {});
    rig.rt.RunFor(1.0);
    rig.appOpen->canShowAOA = true;  // a re-enable coming due mid-break
    rig.rt.RunFor(GoogleMobileAdsManager::kAdBreakSeconds);
    ASSERT_NE(rig.ads.ShownSecondAd(), nullptr);
    EXPECT_FALSE(rig.appOpen->canShowAOA);
}

}  // namespace
