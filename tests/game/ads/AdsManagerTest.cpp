// The ads manager on the hand-driven networks and the virtual clock: the interstitial decision
// and its pacing, the rewarded flow, the capped retries, revenue and attribution reports, and
// the banner and rectangle with their remote switches.
#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>

#include "AdsTestRig.h"
#include "engine/PreferenceStore.h"

namespace {

using platform::AdFormat;

// Each test asks the manager for an ad, moves the virtual clock by hand, injects the network's
// reports (display, close, failure, reward) and then checks counters, recorded events and log
// lines. Nothing happens on its own: a network that is sent no report is silent, and a report is
// followed by at least a frame before its effect is checked. The fixture gives each test a fresh
// rig and session, while the table-driven tests build a pair per case so that no stored flag or
// count leaks between cases. Member order matters, because the session is built from the rig, and
// the two references point into the session.
struct AdsManagerTest : ::testing::Test {
    testsupport::ServicesTestRig rig;
    testsupport::AdsSession s{rig.Start()};
    engine::Runtime& rt = s.rt;
    platform::FakeAds& ads = s.ads;

    // A started SDK with an interstitial and a rewarded ad loaded, past the first-use gate.
    AdsManager& ReadyToShow() {
        // Boot comes first because it yields the manager. Without SetDoneAds the first-use gate
        // would send ShowAdUnit straight to its continuation and no ad would show.
        AdsManager& manager = s.Boot();
        s.InitializeSdk();
        s.SetDoneAds();
        s.LoadInterstitial();
        s.LoadRewarded();
        return manager;
    }
    // Counts over the whole session and is not reset by a close, so a test's second show is
    // expected to read 2.
    [[nodiscard]] int InterstitialShows() const {
        return ads.ShowCalls(AdFormat::Interstitial, s.Units().interstitialUnitId);
    }
    [[nodiscard]] bool BannerShown() const { return ads.StripOf(s.Units().bannerUnitId).shown; }
};

TEST(AdsManagerCases, NoInterstitialWhileAGateIsShut) {
    struct Case {
        bool doneAds;
        int noAds;
        bool debug;
        const char* logLine;
    };
    // The first three cases shut one gate each: first use not done, ads removed, debug mode. The
    // last shuts two, and its 7 shows that a non-zero value other than 1 also counts as ads
    // removed. The log line reports only the no-ads flag, so the debug case still logs False.
    for (const Case c : {Case{false, 0, false, "check_noads_False"}, Case{true, 1, false, "check_noads_True"},
                         Case{true, 0, true, "check_noads_False"}, Case{false, 7, false, "check_noads_True"}}) {
        testsupport::ServicesTestRig caseRig;
        testsupport::AdsSession cs{caseRig.Start()};
        AdsManager& manager = cs.Boot(false, [&](AdsManager& m) { m.isDebug = c.debug; });
        cs.InitializeSdk();
        cs.LoadInterstitial();
        if (c.doneAds) {
            cs.SetDoneAds();
        }
        // Written after boot and after the ad has loaded, so the case passes only if the manager
        // honours the value stored at the time of the request.
        cs.rt.prefs()->SetInt(AdsManager::kNoAdsKey, c.noAds);
        int runs = 0;
        for (const char* placement : {"select_normal", "back_home", "master_level_click"}) {
            manager.ShowAdUnit([&] { ++runs; }, placement);
        }
        // Three seconds outlast the ad break, which ends before 1.6 s, so a show that was merely
        // delayed would be counted below.
        cs.rt.RunFor(3.0);
        EXPECT_EQ(runs, 3) << c.logLine;
        EXPECT_EQ(cs.ads.ShowCalls(AdFormat::Interstitial, cs.Units().interstitialUnitId), 0);
        EXPECT_EQ(cs.adBreakShows, 0);
        EXPECT_TRUE(caseRig.log->Contains(c.logLine));
        // Even af_inters_logicgame, which a request past the gates reports, must be absent.
        EXPECT_TRUE(cs.attribution.Events().empty());
        // Refused by the gates, the app-open ad stays blocked.
        ASSERT_FALSE(cs.canShowAOA.empty());
        EXPECT_FALSE(cs.canShowAOA.back());
    }
}

TEST_F(AdsManagerTest, SetDoneOpensTheGateAndIsSaved) {
    AdsManager& manager = s.Boot();
    EXPECT_FALSE(manager.IsDone());
    manager.SetDone();
    // SetDone has to change both the answer given now and the stored value; the check below reads
    // the store directly.
    EXPECT_TRUE(manager.IsDone());
    EXPECT_EQ(rt.prefs()->GetInt(AdsManager::kDoneAdsKey), 1);
}

TEST_F(AdsManagerTest, AnInterstitialShowsAfterTheAdBreakAndContinuesWhenClosed) {
    AdsManager& manager = ReadyToShow();
    int runs = 0;
    int hasAd = 0;
    // The first callback is the continuation, due when the ad closes. The third argument runs once
    // an ad is really going to show, so by 1.6 s hasAd is 1 while runs is still 0.
    manager.ShowAdUnit([&] { ++runs; }, "select_normal", [&] { ++hasAd; });
    EXPECT_EQ(s.adBreakShows, 1);
    rt.RunFor(1.4);
    EXPECT_EQ(InterstitialShows(), 0);  // still the ad break
    // The clock is now at 1.6 s, so together with the check at 1.4 s this pins the end of the ad
    // break between the two.
    rt.RunFor(0.2);
    EXPECT_EQ(InterstitialShows(), 1);
    EXPECT_EQ(hasAd, 1);
    EXPECT_TRUE(manager.isAdsShowing);
    // The pacing interval is already shut while the ad is on screen, before any close.
    EXPECT_FALSE(manager.doneAdsInterval);
    ads.Display(AdFormat::Interstitial, s.Units().interstitialUnitId);
    rt.RunFrames(1);
    EXPECT_EQ(s.adBreakHides, 1);
    EXPECT_EQ(runs, 0);
    ads.Close(AdFormat::Interstitial, s.Units().interstitialUnitId);
    rt.RunFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(s.reenableRestarts, 1);
    EXPECT_EQ(s.attribution.Events(),
              (std::vector<std::string>{"af_inters_logicgame", "af_inters_successfullyloaded", "af_inters_displayed"}));
    const std::vector<std::string> placements = s.PlacementsOf("inter_ad");
    // Guards the end() - 2 below, which would be invalid on a shorter list. Only the tail is
    // compared because the load has already logged events of its own.
    ASSERT_GE(placements.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(placements.end() - 2, placements.end()),
              (std::vector<std::string>{"InterstitialAdClosedEvent", "InterstitialAdClosedEvent_select_normal"}));
    // The next one is asked for half a second after the close.
    const int loads = ads.LoadCalls(AdFormat::Interstitial, s.Units().interstitialUnitId);
    // The load count was taken before the clock moved, so the 0.6 s covers the half-second delay
    // and exactly one new load is expected.
    rt.RunFor(0.6);
    EXPECT_EQ(ads.LoadCalls(AdFormat::Interstitial, s.Units().interstitialUnitId), loads + 1);
}

TEST_F(AdsManagerTest, ASecondRequestWithinTheIntervalMissesTimeAndGoesOn) {
    AdsManager& manager = ReadyToShow();
    int first = 0;
    manager.ShowAdUnit([&] { ++first; }, "select_normal");
    rt.RunFor(1.6);
    // No display report came before this close; the close alone ends the show and runs the
    // continuation.
    ads.Close(AdFormat::Interstitial, s.Units().interstitialUnitId);
    rt.RunFrames(1);
    // With a fresh ad ready, only the interval can turn the second request away, not a missing ad.
    s.LoadInterstitial();
    ASSERT_EQ(first, 1);

    int second = 0;
    manager.ShowAdUnit([&] { ++second; }, "back_home");
    // No frame has passed since the request, so the continuation must have run inside ShowAdUnit
    // itself.
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(rig.log->Contains("miss time"));
    // A request refused for pacing lets app-open ads back in, unlike one refused by the gates,
    // which leaves them blocked.
    EXPECT_TRUE(s.canShowAOA.back());
    // The interval ends on real time (25 s by default) and the gate opens again.
    rt.RunFor(AdsManager::kDefaultAdsInterval);
    EXPECT_TRUE(manager.doneAdsInterval);
    int third = 0;
    manager.ShowAdUnit([&] { ++third; }, "back_home");
    rt.RunFor(1.6);
    // The total covers the first and third requests; the second added none. The third continuation
    // is still 0 because its ad has not been closed.
    EXPECT_EQ(InterstitialShows(), 2);
    EXPECT_EQ(third, 0);
}

TEST_F(AdsManagerTest, IgnoringTheIntervalShowsWithinIt) {
    AdsManager& manager = ReadyToShow();
    manager.doneAdsInterval = false;
    int runs = 0;
    // The final true skips the interval check, and nullptr leaves out the has-ad callback. With
    // the flag shut by hand just above, a normal request would run its continuation at once.
    manager.ShowAdUnit([&] { ++runs; }, "select_master", nullptr, true);
    rt.RunFor(1.6);
    EXPECT_EQ(InterstitialShows(), 1);
    EXPECT_EQ(runs, 0);
}

TEST_F(AdsManagerTest, WithoutAMediationAdTheFallbackNetworkTakesTheContinuation) {
    AdsManager& manager = s.Boot();
    s.InitializeSdk();
    s.SetDoneAds();
    int runs = 0;
    int hasAd = 0;
    // No interstitial was loaded, so the manager hands the continuation to the fallback network
    // and does not run it itself. The session keeps it in fallbackRequests until the test calls
    // it.
    manager.ShowAdUnit([&] { ++runs; }, "select_normal", [&] { ++hasAd; });
    ASSERT_EQ(s.fallbackRequests.size(), 1u);
    EXPECT_EQ(runs, 0);
    s.fallbackRequests.front()();
    EXPECT_EQ(runs, 1);
    // The has-ad callback and the ad break belong to a mediation ad, so neither is used on the
    // fallback path.
    EXPECT_EQ(hasAd, 0);
    EXPECT_EQ(s.adBreakShows, 0);

    // Neither network with an ad: the fallback goes on at once, and so does a missing one.
    s.fallbackRunsAtOnce = true;
    manager.ShowAdUnit([&] { ++runs; }, "select_normal");
    EXPECT_EQ(runs, 2);
    // With no fallback hook set, ShowAdUnit has to run the continuation itself, or the player
    // would be stuck waiting for an ad that cannot come.
    manager.showFallbackInterstitial = nullptr;
    manager.ShowAdUnit([&] { ++runs; }, "select_normal");
    EXPECT_EQ(runs, 3);
}

TEST_F(AdsManagerTest, ARequestDuringAnotherFullScreenAdGoesOnAtOnceAndLeavesItAlone) {
    AdsManager& manager = ReadyToShow();
    int first = 0;
    int second = 0;
    int third = 0;
    manager.ShowAdUnit([&] { ++first; }, "select_normal");
    manager.ShowAdUnit([&] { ++second; }, "back_home");  // during the ad break
    EXPECT_EQ(second, 1);
    // The refused request must not overwrite the placement of the show already in progress.
    EXPECT_EQ(manager.forceAdsPosition, "select_normal");
    rt.RunFor(1.6);
    manager.ShowAdUnit([&] { ++third; }, "zoom_click");  // on screen
    EXPECT_EQ(third, 1);
    EXPECT_EQ(InterstitialShows(), 1);
    ads.Close(AdFormat::Interstitial, s.Units().interstitialUnitId);
    rt.RunFrames(1);
    // The close runs only the continuation that owns the show. The two refused ones ran when they
    // were refused and must not run a second time.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 1);
}

// The rectangle hidden just before a navigation lets app-open ads back in a second later, in
// the middle of the ad break; the interstitial shuts them out again as it shows, so none can
// follow it when the game comes back from it.
TEST_F(AdsManagerTest, AppOpenAdsLetBackInDuringTheBreakAreShutOutWhenTheAdShows) {
    AdsManager& manager = ReadyToShow();
    // Starts the one-second timer at the same moment as the ad break. It fires before 1.2 s, while
    // the interstitial appears between 1.4 and 1.6 s.
    manager.HideMRECs();
    manager.ShowAdUnit([] {}, "result_next");
    rt.RunFor(1.2);
    // This has to hold first: without it, the false expected at the end could be left over from an
    // earlier block, and the test would prove nothing.
    ASSERT_TRUE(s.canShowAOA.back());  // the rectangle's timer
    rt.RunFor(0.4);
    ASSERT_EQ(InterstitialShows(), 1);
    EXPECT_FALSE(s.canShowAOA.back());
}

TEST_F(AdsManagerTest, ASilentNetworkCountsAsAFailedDisplayAfterTenSecondsOfPlay) {
    AdsManager& manager = ReadyToShow();
    int runs = 0;
    manager.ShowAdUnit([&] { ++runs; }, "select_normal");
    rt.RunFor(1.6);
    ASSERT_EQ(InterstitialShows(), 1);
    // In the background (a card on screen) real time stands still, so the guard waits.
    rt.PushBackground();
    rt.RunFor(30.0);
    rt.PopBackground();
    // The show began between 1.4 and 1.6 s after the request, so its foreground age here is at
    // most about 9.7 s. The next 0.6 s takes it past 10 s. Had the 30 s in the background counted,
    // the continuation would have run already.
    rt.RunFor(9.5);
    EXPECT_EQ(runs, 0);
    rt.RunFor(0.6);
    EXPECT_EQ(runs, 1);
    // No display report ever came to hide the ad break, so giving up on the show has to hide it.
    EXPECT_EQ(s.adBreakHides, 1);
    EXPECT_TRUE(rig.log->Contains("Interstitial failed to display with error code: "));
    // The network's late close finds nothing left to run.
    ads.Close(AdFormat::Interstitial, s.Units().interstitialUnitId);
    rt.RunFrames(1);
    EXPECT_EQ(runs, 1);
}

// The network's callbacks belong to the show on screen. Those of a show already ended (given up
// as silent) that come during the next ad break, or callbacks with no show at all, must not
// hide the break, restart the app-open timer, log a close or touch the next show.
TEST_F(AdsManagerTest, CallbacksOfNoShowOnScreenAreIgnored) {
    AdsManager& manager = ReadyToShow();
    const std::string unit = s.Units().interstitialUnitId;
    // Out of the blue, before any show.
    ads.Display(AdFormat::Interstitial, unit);
    ads.Click(AdFormat::Interstitial, unit);
    ads.FailDisplay(AdFormat::Interstitial, unit);
    rt.RunFrames(1);
    EXPECT_EQ(s.adBreakHides, 0);
    EXPECT_EQ(s.reenableRestarts, 0);
    EXPECT_TRUE(s.attribution.Events().empty());
    // These are the two events of the load in ReadyToShow; the stray display, click and failure
    // must add nothing to them.
    EXPECT_EQ(s.PlacementsOf("inter_ad"),
              (std::vector<std::string>{"InterstitialAdLoadedEvent", "InterstitialAdLoadedEvent_TimeLoad_0"}));
    s.LoadInterstitial();  // the fake forgot its ad with the failure

    int first = 0;
    manager.ShowAdUnit([&] { ++first; }, "select_normal");
    // The show starts at 1.6 s at the latest, so this wait ends at least 0.1 s after its display
    // timeout.
    rt.RunFor(1.6 + AdsManager::kDisplayTimeout + 0.1);  // the network stays silent: given up
    ASSERT_EQ(first, 1);
    // Baselines are taken after the first show was given up, since giving up hides the ad break
    // and logs a failure itself. Any later change before the second show appears can then only
    // come from the stray reports.
    const int hides = s.adBreakHides;
    const int restarts = s.reenableRestarts;
    const std::size_t interEvents = s.PlacementsOf("inter_ad").size();

    int second = 0;
    // The first show shut the pacing interval and too little time has passed to reopen it, so this
    // request has to ignore the interval.
    manager.ShowAdUnit([&] { ++second; }, "back_home", nullptr, true);
    rt.RunFor(0.5);  // the ad break of the second show; the first one's late report comes now
    ads.Display(AdFormat::Interstitial, unit);
    ads.Close(AdFormat::Interstitial, unit);
    rt.RunFrames(1);
    EXPECT_EQ(s.adBreakHides, hides);
    EXPECT_EQ(s.reenableRestarts, restarts);
    EXPECT_EQ(s.PlacementsOf("inter_ad").size(), interEvents);
    EXPECT_EQ(s.attribution.Events().back(), "af_inters_logicgame");
    // The first show's late close must not end the second request, which is still waiting out its
    // ad break.
    EXPECT_TRUE(manager.IsInterstitialPending());

    // The second show goes on as its own: its silence is still timed from its own start.
    s.LoadInterstitial();
    // The 0.5 s already spent in the break plus this 1.1 s make the usual 1.6 s after which the ad
    // is up.
    rt.RunFor(1.1);
    ASSERT_EQ(InterstitialShows(), 2);
    rt.RunFor(AdsManager::kDisplayTimeout - 0.2);
    EXPECT_EQ(second, 0);
    ads.Display(AdFormat::Interstitial, unit);
    rt.RunFrames(1);
    // The second show's own display report is what hides its ad break, one hide more than the
    // baseline.
    EXPECT_EQ(s.adBreakHides, hides + 1);
    ads.Close(AdFormat::Interstitial, unit);
    rt.RunFrames(1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(s.PlacementsOf("inter_ad").back(), "InterstitialAdClosedEvent_back_home");
}

TEST_F(AdsManagerTest, ADisplayFailureStillContinues) {
    AdsManager& manager = ReadyToShow();
    int runs = 0;
    manager.ShowAdUnit([&] { ++runs; }, "master_next_click");
    rt.RunFor(1.6);
    // The text passed here ends up in the log after the error code, as "-1: broken".
    ads.FailDisplay(AdFormat::Interstitial, s.Units().interstitialUnitId, "broken");
    rt.RunFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(rig.log->Contains("Interstitial failed to display with error code: -1: broken"));
    EXPECT_EQ(s.PlacementsOf("inter_ad").back(), "InterstitialAdShowFailedEvent");
    // A failed display still uses up the pacing interval, so the next ordinary request would be
    // refused for time.
    EXPECT_FALSE(manager.doneAdsInterval);
}

TEST_F(AdsManagerTest, ARewardedAdClosedEarlyGrantsNothingAndReloads) {
    AdsManager& manager = ReadyToShow();
    int rewards = 0;
    manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
    ads.Display(AdFormat::Rewarded, s.Units().rewardedUnitId);
    // Closed with no reward report in between, which is what makes this an early close.
    ads.Close(AdFormat::Rewarded, s.Units().rewardedUnitId);
    rt.RunFrames(1);
    const int loads = ads.LoadCalls(AdFormat::Rewarded, s.Units().rewardedUnitId);
    rt.RunFor(0.6);
    EXPECT_EQ(rewards, 0);
    EXPECT_GT(ads.LoadCalls(AdFormat::Rewarded, s.Units().rewardedUnitId), loads);
    // An unearned reward leaves the interstitial gate open; only a granted one shuts it for an
    // interval.
    EXPECT_TRUE(manager.doneAdsInterval);
}

TEST_F(AdsManagerTest, ARewardedAdWatchedToTheEndGrantsOnceAfterTheDelay) {
    AdsManager& manager = ReadyToShow();
    int rewards = 0;
    manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
    ads.Display(AdFormat::Rewarded, s.Units().rewardedUnitId);
    ads.GrantReward(s.Units().rewardedUnitId);
    ads.GrantReward(s.Units().rewardedUnitId);  // a network that reports twice
    ads.Close(AdFormat::Rewarded, s.Units().rewardedUnitId);
    rt.RunFrames(1);
    // The delay is real time: a stopped game clock does not hold it.
    rt.SetTimeScale(0.0f);
    // The two waits bracket the grant delay: no reward after 0.15 s, exactly one after 0.25 s.
    rt.RunFor(0.15);
    EXPECT_EQ(rewards, 0);
    rt.RunFor(0.1);
    EXPECT_EQ(rewards, 1);
    rt.SetTimeScale(1.0f);
    // Long enough for the second reward report to show up as a second grant if it had been queued.
    rt.RunFor(2.0);
    EXPECT_EQ(rewards, 1);
    const std::vector<std::string> placements = s.PlacementsOf("reward_ad");
    ASSERT_GE(placements.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(placements.end() - 3, placements.end()),
              (std::vector<std::string>{"RewardedVideoAdRewardedEvent", "RewardedVideoAdRewardedEvent_unlock_gun",
                                        "RewardedVideoAdDismissedEvent"}));
    EXPECT_EQ(
        s.attribution.Events(),
        (std::vector<std::string>{"af_rewarded_logicgame", "af_rewarded_successfullyloaded", "af_rewarded_displayed"}));
    // The reward shut the interstitial gate for one interval.
    int runs = 0;
    // Loaded again so that the refusal below can only come from the interval, not from a missing
    // ad.
    s.LoadInterstitial();
    manager.ShowAdUnit([&] { ++runs; }, "back_home");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(rig.log->Contains("miss time"));
}

TEST_F(AdsManagerTest, ASecondRewardedRequestWhileOneIsOnScreenDoesNothing) {
    AdsManager& manager = ReadyToShow();
    int first = 0;
    int second = 0;
    manager.ShowRewardVideo([&] { ++first; }, "unlock_gun");
    // This request is dropped whole: it must neither reach the network nor replace the stored
    // reward callback, so the reward below still goes to the first.
    manager.ShowRewardVideo([&] { ++second; }, "unlock_gun");
    EXPECT_EQ(ads.ShowCalls(AdFormat::Rewarded, s.Units().rewardedUnitId), 1);
    ads.GrantReward(s.Units().rewardedUnitId);
    rt.RunFor(0.3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// During an interstitial's ad break no rewarded ad can show; the player hears so, as when none is
// ready, and the interstitial goes on untouched.
TEST_F(AdsManagerTest, ARewardedRequestDuringTheAdBreakTellsThePlayer) {
    AdsManager& manager = ReadyToShow();
    int runs = 0;
    int rewards = 0;
    manager.ShowAdUnit([&] { ++runs; }, "select_normal");
    rt.RunFor(0.5);
    manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
    EXPECT_EQ(s.toast.shown, std::vector<std::string>{"Ads not ready yet!"});
    EXPECT_EQ(ads.ShowCalls(AdFormat::Rewarded, s.Units().rewardedUnitId), 0);
    // A refused request must leave no placement behind.
    EXPECT_EQ(manager.rewardAdsPosition, "");
    // Completes the 1.6 s counted from the interstitial's request, to show that the refused
    // rewarded request did not delay or cancel the break.
    rt.RunFor(1.1);
    EXPECT_EQ(InterstitialShows(), 1);
    ads.Close(AdFormat::Interstitial, s.Units().interstitialUnitId);
    rt.RunFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerTest, ASilentRewardedAdFreesTheNextRequestAfterTenSeconds) {
    AdsManager& manager = ReadyToShow();
    int rewards = 0;
    manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
    // A rewarded ad has no ad break, so its guard counts from the request: 9.5 s is still inside
    // the ten seconds, and 10.1 s is past them.
    rt.RunFor(9.5);
    EXPECT_TRUE(manager.IsRewardedPending());
    rt.RunFor(0.6);
    EXPECT_FALSE(manager.IsRewardedPending());
    EXPECT_EQ(s.PlacementsOf("reward_ad").back(), "RewardedVideoAdShowFailedEvent");
    s.LoadRewarded();
    manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
    EXPECT_EQ(ads.ShowCalls(AdFormat::Rewarded, s.Units().rewardedUnitId), 2);
    ads.GrantReward(s.Units().rewardedUnitId);
    rt.RunFor(0.3);
    // Both requests add to the same counter, so 1 means the callback of the show that was given up
    // was discarded, not kept and paid late.
    EXPECT_EQ(rewards, 1);
}

TEST(AdsManagerCases, ARewardedAdNotReadyTellsThePlayer) {
    struct Case {
        bool online;
        std::vector<std::string> toasts;
        const char* placement;
    };
    // The network is up or down only after the SDK has started, and no rewarded ad is loaded in
    // either case. Being offline adds a second toast and changes the logged placement.
    for (const Case& c :
         {Case{true, {"Ads not ready yet!"}, "RewardedVideoAdNotReady_InternetReady"},
          Case{false, {"Ads not ready yet!", "No internet connection!"}, "RewardedVideoAdNotReady_InternetNotReady"}}) {
        testsupport::ServicesTestRig caseRig;
        testsupport::AdsSession cs{caseRig.Start()};
        AdsManager& manager = cs.Boot();
        cs.InitializeSdk();
        if (!c.online) {
            cs.network.DropNetwork();
        }
        int rewards = 0;
        manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
        cs.rt.RunFor(1.0);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(cs.toast.shown, c.toasts);
        EXPECT_EQ(cs.PlacementsOf("reward_ad").back(), c.placement);
        // The whole history is compared: app-open ads are blocked by the request, then let back in
        // within the second because no ad followed.
        EXPECT_EQ(cs.canShowAOA, (std::vector<bool>{false, true}));
    }
}

TEST_F(AdsManagerTest, DebugModeGrantsRewardsWithoutAnAd) {
    AdsManager& manager = s.Boot(false, [](AdsManager& m) { m.isDebug = true; });
    s.InitializeSdk();
    int rewards = 0;
    manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
    // Granted inside the call, with no frame run and no rewarded ad loaded.
    EXPECT_EQ(rewards, 1);
    rt.RunFor(1.0);
    // Debug mode must also keep the banner from being created, though a normal start has it up
    // within 0.6 s.
    EXPECT_FALSE(ads.StripOf(s.Units().bannerUnitId).created);
}

TEST_F(AdsManagerTest, ARewardLeftUnearnedIsDroppedWhenTheNextInterstitialCloses) {
    AdsManager& manager = ReadyToShow();
    int rewards = 0;
    int runs = 0;
    manager.ShowRewardVideo([&] { ++rewards; }, "unlock_gun");
    ads.Close(AdFormat::Rewarded, s.Units().rewardedUnitId);
    rt.RunFrames(1);
    // This request needs no flag to ignore the interval, because a rewarded ad closed without a
    // reward does not shut it.
    manager.ShowAdUnit([&] { ++runs; }, "back_home");
    rt.RunFor(1.6);
    ads.Close(AdFormat::Interstitial, s.Units().interstitialUnitId);
    rt.RunFrames(1);
    // The pending reward callback was dropped when the interstitial closed, so this report has
    // nothing to pay. The second that follows outlasts the grant delay.
    ads.GrantReward(s.Units().rewardedUnitId);  // a stray late report
    rt.RunFor(1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rewards, 0);
}

TEST(AdsManagerCases, FailedLoadsRetryWithTheCappedBackOff) {
    struct Case {
        AdFormat format;
        std::string unit;
    };
    const platform::AdSettings units;
    for (const Case& c :
         {Case{AdFormat::Interstitial, units.interstitialUnitId}, Case{AdFormat::Rewarded, units.rewardedUnitId},
          Case{AdFormat::Banner, units.bannerUnitId}, Case{AdFormat::Mrec, units.mrecUnitId}}) {
        testsupport::ServicesTestRig caseRig;
        testsupport::AdsSession cs{caseRig.Start()};
        cs.Boot();
        cs.ads.DropNetwork();  // every load fails at once
        cs.ads.CompleteInitialization();
        std::vector<double> loadTimes;
        int seen = 0;
        // Eight loads need 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, so the 400 s limit leaves room
        // and keeps a broken retry chain from looping forever.
        while (loadTimes.size() < 8 && cs.rt.time().time < 400.0) {
            // Stepping one frame at a time dates each load to within a frame.
            cs.rt.RunFrames(1);
            const int loads = cs.ads.LoadCalls(c.format, c.unit);
            if (loads > seen) {
                seen = loads;
                loadTimes.push_back(cs.rt.time().time);
            }
        }
        // Stops the test before the loop below reads loadTimes[i + 1], since seven gaps need eight
        // times.
        ASSERT_EQ(loadTimes.size(), 8u) << static_cast<int>(c.format);
        const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The failure arrives a frame after its load.
            EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], expected[i], 2.5 / 60.0)
                << "format " << static_cast<int>(c.format) << " retry " << i;
        }
    }
}

// Every reconnection and every fetch is a trigger to load, and each used to start a retry chain
// beside the one already waiting. Each ad type keeps one: with every load failing, the loads of
// each type stay 64 s apart however often the network comes back and the values are fetched.
TEST(AdsManagerCases, ReconnectionsAndFetchesStartNoSecondRetryChain) {
    struct Case {
        AdFormat format;
        std::string unit;
    };
    const platform::AdSettings units;
    for (const Case& c :
         {Case{AdFormat::Interstitial, units.interstitialUnitId}, Case{AdFormat::Rewarded, units.rewardedUnitId},
          Case{AdFormat::Banner, units.bannerUnitId}, Case{AdFormat::Mrec, units.mrecUnitId}}) {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(c.format));
        testsupport::ServicesTestRig caseRig;
        testsupport::AdsSession cs{caseRig.Start()};
        AdsManager& manager = cs.Boot(true);
        cs.session->DependenciesAvailable();
        cs.session->FetchSucceeds();
        cs.ads.DropNetwork();  // no fill: every load fails at once
        cs.ads.CompleteInitialization();
        // Six failures take the back-off to its cap: 2 + 4 + 8 + 16 + 32 s, then every 64 s.
        cs.rt.RunFor(70.0);
        ASSERT_EQ(c.format == AdFormat::Interstitial ? manager.interstitialRetryAttempt
                  : c.format == AdFormat::Rewarded   ? manager.rewardedRetryAttempt
                  : c.format == AdFormat::Banner     ? manager.bannerRetryAttempt
                                                     : manager.mrecsRetryAttempt,
                  6);

        // Two minutes with six network drops and recoveries, each followed by a fetch.
        std::vector<double> loadTimes;
        // Loads made during the back-off are left out; only those inside the two-minute window are
        // recorded.
        int seen = cs.ads.LoadCalls(c.format, c.unit);
        const double start = cs.rt.time().time;
        int drops = 0;
        while (cs.rt.time().time < start + 120.0) {
            // The drops fall at 5, 20, 35, 50, 65 and 80 s into the window, all well before it
            // ends.
            if (drops < 6 && cs.rt.time().time >= start + 5.0 + 15.0 * drops) {
                ++drops;
                cs.network.DropNetwork();
                cs.rt.RunFrames(30);
                cs.network.RestoreNetwork();
                manager.TryInitAndRequestAd();
                cs.session->control->FetchDataAsync();
                cs.session->remote.SucceedFetches();
            }
            cs.rt.RunFrames(1);
            const int loads = cs.ads.LoadCalls(c.format, c.unit);
            // Adds one entry per load, even for two in the same frame, so a second chain running
            // in step with the first would show up as a gap of zero.
            for (; seen < loads; ++seen) {
                loadTimes.push_back(cs.rt.time().time);
            }
        }
        ASSERT_EQ(drops, 6);
        // An empty list would mean that the triggers had cancelled the waiting retry without
        // replacing it.
        ASSERT_FALSE(loadTimes.empty());
        // Two loads 64 s apart are the most that fit in 120 s; a second chain would add more.
        EXPECT_LE(loadTimes.size(), 2u);
        for (std::size_t i = 1; i < loadTimes.size(); ++i) {
            EXPECT_NEAR(loadTimes[i] - loadTimes[i - 1], 64.0, 2.5 / 60.0);
        }
    }
}

TEST_F(AdsManagerTest, LoadingBeforeTheSdkStartsRetriesWithTheBackOff) {
    AdsManager& manager = s.Boot();
    // With the SDK not started, the attempt counts as a failure at once and schedules a retry 2 s
    // later, then 4 s, then 8 s.
    manager.LoadInterstitial();
    EXPECT_EQ(manager.interstitialRetryAttempt, 1);
    rt.RunFor(2.05);
    EXPECT_EQ(manager.interstitialRetryAttempt, 2);
    rt.RunFor(4.0);
    EXPECT_EQ(manager.interstitialRetryAttempt, 3);
    // The SDK's start loads at once and takes the place of the retry that waited for it.
    s.InitializeSdk();
    EXPECT_EQ(ads.LoadCalls(AdFormat::Interstitial, s.Units().interstitialUnitId), 1);
    // The replaced retry was due about 8 s after the third attempt, so ten seconds would reveal it
    // as a second load. The count of 1 also shows that the early attempts never reached the
    // network.
    rt.RunFor(10.0);
    EXPECT_EQ(ads.LoadCalls(AdFormat::Interstitial, s.Units().interstitialUnitId), 1);
    s.LoadInterstitial();
    // A successful load resets the count, so the next failure starts again from the shortest wait.
    EXPECT_EQ(manager.interstitialRetryAttempt, 0);
    EXPECT_EQ(s.PlacementsOf("inter_ad").front(), "InterstitialAdLoadedEvent");
}

TEST_F(AdsManagerTest, RevenueIsReportedAsAPairWithSixParametersInOrder) {
    s.Boot(false, [](AdsManager& m) { m.settings.mediationPlatform = "test-platform"; });
    s.InitializeSdk();
    rt.RunFor(2.5);  // the banner and the rectangle exist
    const platform::AdSettings& units = s.Units();
    struct Case {
        AdFormat format;
        std::string unit;
    };
    for (const Case& c :
         {Case{AdFormat::Interstitial, units.interstitialUnitId}, Case{AdFormat::Rewarded, units.rewardedUnitId},
          Case{AdFormat::Banner, units.bannerUnitId}, Case{AdFormat::Mrec, units.mrecUnitId}}) {
        // The event list is compared whole, so events from start-up and from the previous format
        // have to go first.
        s.analytics.Clear();
        ads.PayRevenue(c.format, c.unit, 0.0125, "SomeNetwork");
        rt.RunFrames(1);
        ASSERT_EQ(s.analytics.EventNames(), (std::vector<std::string>{"ad_impression", "ad_impression_abi"}));
        // The ordered JSON type keeps insertion order, and comparing the dumped text below
        // therefore checks the order of the parameters as well as their values.
        const nlohmann::ordered_json expected = {{"ad_platform", "test-platform"},
                                                 {"ad_source", "SomeNetwork"},
                                                 {"ad_unit_name", c.unit},
                                                 {"ad_format", std::string(platform::AdFormatName(c.format))},
                                                 {"value", 0.0125},
                                                 {"currency", "USD"}};
        for (const platform::RecordedEvent& event : s.analytics.Events()) {
            EXPECT_EQ(event.params.dump(), expected.dump());
        }
    }
    // A failing analytics service is logged and play goes on.
    s.analytics.ThrowOnNextCall("down");
    ads.PayRevenue(AdFormat::Banner, units.bannerUnitId, 0.01);
    rt.RunFrames(1);
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, "down"));
}

TEST_F(AdsManagerTest, TheBannerIsBlackAt320WideOnTheTopAndReportsEachLoadOnce) {
    AdsManager& manager = s.Boot(true);
    s.session->DependenciesAvailable();
    s.InitializeSdk();
    rt.RunFor(0.6);
    // Checked before the fetches and reconnections below, so it describes the banner as first
    // created.
    const platform::FakeAds::Strip banner = ads.StripOf(s.Units().bannerUnitId);
    EXPECT_TRUE(banner.created);
    EXPECT_TRUE(banner.shown);
    EXPECT_EQ(banner.width, 320.0f);
    // at() throws if the key is absent, so a missing setting fails the test as surely as a wrong
    // one.
    EXPECT_EQ(banner.extras.at("adaptive_banner"), "false");
    EXPECT_EQ(banner.background.a, 1.0f);
    EXPECT_EQ(banner.background.r + banner.background.g + banner.background.b, 0.0f);
    // Fetches and reconnections register again, never twice.
    for (int i = 0; i < 3; ++i) {
        // Each pass completes the fetch in progress and starts the next, which is why one more
        // success is needed after the loop.
        s.session->FetchSucceeds();
        s.session->control->FetchDataAsync();
        manager.TryInitAndRequestAd();
    }
    s.session->FetchSucceeds();
    rt.RunFor(3.0);
    EXPECT_EQ(ads.ListenerCount(AdFormat::Banner), 1);
    EXPECT_EQ(ads.ListenerCount(AdFormat::Mrec), 1);
    s.analytics.Clear();
    // A single finished load must give a single banner_loaded; a listener registered twice would
    // report it twice.
    ads.FinishLoad(AdFormat::Banner, s.Units().bannerUnitId);
    rt.RunFrames(1);
    EXPECT_EQ(s.PlacementsOf("banner_ad"), (std::vector<std::string>{"banner_loaded"}));
    EXPECT_TRUE(rig.log->Contains("Banner Loaded:" + s.Units().bannerUnitId));
}

TEST(AdsManagerCases, RemoteSwitchesApplyAfterAFetch) {
    struct Case {
        int bannerOn;
        int mrecOn;
        bool bannerShownAfterFetch;
        bool mrecShownOnPopup;
    };
    for (const Case c :
         {Case{1, 1, true, true}, Case{0, 1, false, true}, Case{1, 0, true, false}, Case{0, 0, false, false}}) {
        testsupport::ServicesTestRig caseRig;
        testsupport::AdsSession cs{caseRig.Start()};
        AdsManager& manager = cs.Boot(true);
        cs.session->DependenciesAvailable();
        cs.InitializeSdk();
        cs.rt.RunFor(2.5);
        // Server values count only once the fetch succeeds, so both are set before FetchSucceeds.
        cs.session->remote.SetServerValue("android_banner_on", c.bannerOn);
        cs.session->remote.SetServerValue("android_mrec_on", c.mrecOn);
        cs.session->FetchSucceeds();
        cs.rt.RunFor(2.5);
        const std::string banner = cs.Units().bannerUnitId;
        const std::string mrec = cs.Units().mrecUnitId;
        EXPECT_EQ(cs.ads.StripOf(banner).shown, c.bannerShownAfterFetch) << c.bannerOn << c.mrecOn;

        // Clears what start-up recorded, so the checks below see only what showing and hiding the
        // rectangle does.
        cs.canShowAOA.clear();
        manager.ShowMRECs();
        EXPECT_EQ(cs.ads.StripOf(mrec).shown, c.mrecShownOnPopup);
        // The rectangle and the banner are never up together: showing the first hides the second.
        // With the rectangle switched off, ShowMRECs leaves the banner as the fetch left it.
        EXPECT_EQ(cs.ads.StripOf(banner).shown, c.mrecShownOnPopup ? false : c.bannerShownAfterFetch);
        manager.HideMRECs();
        EXPECT_FALSE(cs.ads.StripOf(mrec).shown);
        // Hiding the rectangle brings the banner back even when the switch hid it.
        EXPECT_EQ(cs.ads.StripOf(banner).shown, c.mrecShownOnPopup ? true : c.bannerShownAfterFetch);
        cs.rt.RunFor(0.9);
        EXPECT_EQ(cs.canShowAOA, c.mrecShownOnPopup ? std::vector<bool>{false} : std::vector<bool>{});
        // The checks at 0.9 s and 1.1 s bracket the one-second delay before app-open ads return.
        // With the rectangle switched off, neither call touches them, so the list stays empty.
        cs.rt.RunFor(0.2);
        EXPECT_EQ(cs.canShowAOA, c.mrecShownOnPopup ? (std::vector<bool>{false, true}) : std::vector<bool>{});
    }
}

TEST_F(AdsManagerTest, ARectangleSwitchedOffBeforeLaunchIsNeverCreated) {
    // Put in the store before Boot, like a value saved by an earlier run, so it applies without
    // any fetch.
    rig.store->SetInt("android_mrec_on", 0);
    s.Boot(true);
    s.session->DependenciesAvailable();
    s.InitializeSdk();
    // Longer than the 2.5 s after which the rectangle exists in a normal start, so its absence is
    // not just a matter of waiting.
    rt.RunFor(3.0);
    EXPECT_FALSE(ads.StripOf(s.Units().mrecUnitId).created);
    EXPECT_TRUE(BannerShown());
}

}  // namespace

namespace {

TEST(AdsManagerReconnection, TheSdkStartsAgainOnlyWhenOnlineAndNotStarted) {
    struct Case {
        bool online;
        bool started;
        int initializeCalls;  // after the one at boot
    };
    // The expected totals include boot's own call. Online and not started gives 1 + 1 = 2; being
    // offline or already started adds nothing and leaves 1.
    for (const Case c : {Case{true, false, 2}, Case{false, false, 1}, Case{true, true, 1}}) {
        testsupport::ServicesTestRig caseRig;
        testsupport::AdsSession cs{caseRig.Start()};
        AdsManager& manager = cs.Boot(false, [](AdsManager& m) { m.settings.sdkKey = "key-from-settings"; });
        // Boot only asks for the start; the SDK counts as started once this completes it, which
        // the other two cases leave out.
        if (c.started) {
            cs.InitializeSdk();
        }
        if (!c.online) {
            cs.network.DropNetwork();
        }
        manager.TryInitAndRequestAd();
        EXPECT_EQ(cs.ads.InitializeCalls(), c.initializeCalls) << c.online << c.started;
        EXPECT_EQ(cs.ads.SdkKey(), "key-from-settings");
        EXPECT_EQ(manager.CheckInternet(), c.online);
    }
}

}  // namespace
