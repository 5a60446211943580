// Random play against the ads manager: seeded sequences of network events (loads, failures,
// opens, display failures, closes, rewards), the game going to the background and back, and
// interstitial and rewarded requests in between. Whatever the order, every interstitial
// continuation runs exactly once and every reward at most once.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "AdsTestRig.h"
#include "engine/PreferenceStore.h"
#include "game/ads/AdsManager.h"

namespace {

using platform::AdFormat;

// Plays random sequences against an AdsManager with scripted ads and counts how often each
// callback runs. PlayOneSequence starts a fresh session, takes random steps, then winds down
// whatever is pending and returns the counts. The test repeats this with one generator and checks
// each count. Each request owns one slot, in the order asked, so a wrong count names the request
// it belongs to.
struct Outcome {
    std::vector<int> continuationRuns;
    std::vector<int> rewardRuns;
};

// The generator is passed by reference and carries on from sequence to sequence, so adding or
// removing a draw here changes what follows, in this sequence and the later ones.
Outcome PlayOneSequence(testsupport::ServicesTestRig& rig, std::mt19937& rng) {
    // True for about the given percentage of calls: chance(5) holds when the draw modulo 100 is 0
    // to 4.
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    testsupport::AdsSession s{rig.Start()};
    const bool debug = chance(5);
    AdsManager& manager = s.Boot(false, [&](AdsManager& m) { m.isDebug = debug; });
    s.fallbackRunsAtOnce = chance(50);
    s.rt.prefs()->SetInt(AdsManager::kDoneAdsKey, chance(90) ? 1 : 0);
    s.InitializeSdk();

    const std::string inter = s.Units().interstitialUnitId;
    const std::string rewarded = s.Units().rewardedUnitId;
    Outcome outcome;
    int backgroundDepth = 0;

    // Between 20 and 49 steps.
    const int steps = 20 + static_cast<int>(rng() % 30);
    for (int step = 0; step < steps; ++step) {
        // Seventeen equally likely values: an interstitial request takes two of them, 0 and 1, and
        // 16 falls to the default, which runs one to four frames.
        switch (rng() % 17) {
            case 0:
            case 1: {
                const std::size_t index = outcome.continuationRuns.size();
                // The slot exists before the request is made, so a continuation that runs inside
                // the call is counted too. The lambda keeps an index because a later push_back may
                // move the elements.
                outcome.continuationRuns.push_back(0);
                manager.ShowAdUnit([&outcome, index] { ++outcome.continuationRuns[index]; }, "select_normal", nullptr,
                                   chance(30));
                break;
            }
            case 2: {
                const std::size_t index = outcome.rewardRuns.size();
                outcome.rewardRuns.push_back(0);
                manager.ShowRewardVideo([&outcome, index] { ++outcome.rewardRuns[index]; }, "unlock_gun");
                break;
            }
            case 3:
                s.ads.FinishLoad(AdFormat::Interstitial, inter);
                break;
            case 4:
                s.ads.FailLoad(AdFormat::Interstitial, inter);
                break;
            case 5:
                s.ads.Display(AdFormat::Interstitial, inter);
                break;
            case 6:
                s.ads.FailDisplay(AdFormat::Interstitial, inter);
                break;
            case 7:
                s.ads.Close(AdFormat::Interstitial, inter);
                break;
            case 8:
                s.ads.FinishLoad(AdFormat::Rewarded, rewarded);
                break;
            case 9:
                s.ads.Display(AdFormat::Rewarded, rewarded);
                break;
            case 10:
                s.ads.FailDisplay(AdFormat::Rewarded, rewarded);
                break;
            case 11:
                s.ads.Close(AdFormat::Rewarded, rewarded);
                break;
            case 12:
                s.ads.GrantReward(rewarded);
                break;
            case 13:
                // Pops only what was pushed here, so the background depth never goes below zero
                // during the steps.
                if (backgroundDepth > 0 && chance(60)) {
                    s.rt.PopBackground();
                    --backgroundDepth;
                } else {
                    s.rt.PushBackground();
                    ++backgroundDepth;
                }
                break;
            case 14:
                if (!s.fallbackRequests.empty()) {
                    // Taken out of the queue before it runs, so it is not answered again in the
                    // wind-down.
                    AdsManager::Action done = std::move(s.fallbackRequests.front());
                    s.fallbackRequests.erase(s.fallbackRequests.begin());
                    done();
                }
                break;
            case 15:
                // From 0.1 to 12.0 seconds, in tenths: a draw of 119 gives 0.1 + 11.9.
                s.rt.RunFor(0.1 + static_cast<double>(rng() % 120) / 10.0);
                break;
            default:
                s.rt.RunFrames(1 + static_cast<int>(rng() % 4));
                break;
        }
    }

    // Let everything still under way come to its end: back to the foreground, past the ad
    // break, the player closes what is on screen, silent networks time out, the fallback answers.
    while (backgroundDepth-- > 0) {
        s.rt.PopBackground();
    }
    s.rt.RunFor(2.0);
    s.ads.Close(AdFormat::Interstitial, inter);
    // Runs past the display timeout, so a request whose ad never reported back has given up before
    // the counts are read.
    s.rt.RunFor(AdsManager::kDisplayTimeout + 1.0);
    for (AdsManager::Action& done : s.fallbackRequests) {
        done();
    }
    s.rt.RunFor(1.0);
    return outcome;
}

TEST(AdsManagerProperty, EveryContinuationRunsOnceAndEveryRewardAtMostOnce) {
    testsupport::ServicesTestRig rig;
    // A fixed seed makes a failure repeatable, but reaching sequence n means playing all those
    // before it.
    constexpr unsigned kSeed = 20261223;
    std::mt19937 rng(kSeed);
    int continuations = 0;
    int rewardsGranted = 0;
    for (int sequence = 0; sequence < 2000; ++sequence) {
        const Outcome outcome = PlayOneSequence(rig, rng);
        for (std::size_t i = 0; i < outcome.continuationRuns.size(); ++i) {
            ASSERT_EQ(outcome.continuationRuns[i], 1)
                << "seed " << kSeed << " sequence " << sequence << " request " << i;
        }
        for (std::size_t i = 0; i < outcome.rewardRuns.size(); ++i) {
            // Zero is allowed: a reward request may end without its reward being granted.
            ASSERT_LE(outcome.rewardRuns[i], 1) << "seed " << kSeed << " sequence " << sequence << " reward " << i;
            rewardsGranted += outcome.rewardRuns[i];
        }
        continuations += static_cast<int>(outcome.continuationRuns.size());
    }
    // The sequences reached the interesting paths at all.
    EXPECT_GT(continuations, 1000);
    // Without these floors, sequences that made no requests or granted no rewards would pass the
    // checks above.
    EXPECT_GT(rewardsGranted, 10);
}

}  // namespace
