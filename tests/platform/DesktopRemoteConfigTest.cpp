// The desktop remote configuration: its latencies on the wall clock, answers through the
// dispatcher, the file's values and the server's app-open timings, values left out, and fetches
// that fail with the file and the problem in the log.
#include "platform/DesktopRemoteConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

using platform::FetchFailureReason;
using platform::FetchOutcome;
using platform::LastFetchStatus;

// The order of the members matters. file is built from dir, and logScope is in place before rt and
// remote are built, so their messages reach log. Members are destroyed in reverse, so remote goes
// before the rt it refers to. Each test gets a new fixture and starts with an empty directory.
struct DesktopRemoteConfigTest : ::testing::Test {
    testsupport::TempDir dir{"armory-remote"};
    std::filesystem::path file = dir.path() / platform::DesktopRemoteConfig::kFileName;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    engine::Runtime rt;
    platform::DesktopRemoteConfig remote{rt, file};

    // Opening the stream replaces the old content, and the temporary closes it before Write
    // returns.
    void Write(const std::string& text) const { std::ofstream(file) << text; }

    // Fetches, activates and returns how the fetch ended.
    std::optional<FetchOutcome> Fetch() {
        // Stays empty if the callback has not run by the time Fetch returns, so a fetch that never
        // ends differs from both outcomes.
        std::optional<FetchOutcome> outcome;
        remote.FetchAsync(0.0, [&](FetchOutcome o) { outcome = o; });
        // Long enough for the half second that a fetch takes.
        rt.RunFor(0.6);
        // Activate is called whatever the outcome was, so tests can see that a failed fetch leaves
        // nothing behind to activate.
        remote.Activate();
        return outcome;
    }
};

TEST_F(DesktopRemoteConfigTest, TheCheckAnswersAvailableAfterAFifthOfASecondThroughTheDispatcher) {
    std::vector<platform::DependencyStatus> answers;
    remote.CheckAndFixDependencies([&](platform::DependencyStatus status) { answers.push_back(status); });
    // The two waits bracket the latency of 0.2 s: nothing at 0.18 s, the answer by 0.23 s.
    rt.RunFor(0.18);
    EXPECT_TRUE(answers.empty());
    rt.RunFor(0.05);
    EXPECT_EQ(answers, std::vector<platform::DependencyStatus>{platform::DependencyStatus::Available});
}

TEST_F(DesktopRemoteConfigTest, AFetchTakesHalfASecondAndIsPendingMeanwhile) {
    Write(R"({"ads_interval_android": 60})");
    std::optional<FetchOutcome> outcome;
    remote.FetchAsync(0.0, [&](FetchOutcome o) { outcome = o; });
    // Brackets the half second in the same way: pending at 0.45 s, done by 0.55 s.
    rt.RunFor(0.45);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(remote.Info().lastFetchStatus, LastFetchStatus::Pending);
    rt.RunFor(0.1);
    EXPECT_EQ(outcome, FetchOutcome::Completed);
    EXPECT_EQ(remote.Info().lastFetchStatus, LastFetchStatus::Success);
    // A default TimePoint is the clock's epoch, so any other value shows that the fetch time was
    // set.
    EXPECT_NE(remote.Info().fetchTime, engine::WallClock::TimePoint{});
    // Fetched values count only once activated.
    EXPECT_EQ(remote.GetDouble("ads_interval_android"), std::nullopt);
    remote.Activate();
    EXPECT_EQ(remote.GetDouble("ads_interval_android"), 60.0);
}

TEST_F(DesktopRemoteConfigTest, ValuesComeFromTheFileThenTheDefaultsAndTheServerDefinesTheAppOpenTimings) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no file
        double interval;
        double timeBetweenStep;
        double changeFlag;
    };
    // With no usable value in the file, the interval falls back to the 25 set by SetDefaults and
    // the timings to the server's 15 and 10. Range ends are included: 86400 is taken, 86400.5 is
    // not. A bad value costs only its own key, and the fetch still completes.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, 25, 15, 10},
        {"empty object", "{}", 25, 15, 10},
        {"values", R"({"ads_interval_android": 12.9, "m_AoaTimeBetweenStep": 30})", 12.9, 30, 10},
        {"bad values left out",
         R"({"ads_interval_android": "60", "m_AoaTimeBetweenStep": -5e9, "m_AoaTimeNeedToChangeFlag": 3e9})", 25, 15,
         10},
        {"booleans and nulls are not numbers", R"({"ads_interval_android": true, "m_AoaTimeBetweenStep": null})", 25,
         15, 10},
        {"the ends of each key's range", R"({"ads_interval_android": 3600, "m_AoaTimeBetweenStep": 86400})", 3600,
         86400, 10},
        {"values out of their key's range left out",
         R"({"ads_interval_android": -100, "m_AoaTimeBetweenStep": -1, "m_AoaTimeNeedToChangeFlag": 86400.5})", 25, 15,
         10},
    };
    // One remote serves all the cases, so an activation must replace the earlier values: the 12.9
    // of "values" has to be gone when the next case expects 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a case without content would read the file of the case before it.
        std::filesystem::remove(file);
        if (c.content) {
            Write(*c.content);
        }
        remote.SetDefaults({{"ads_interval_android", 25}});
        EXPECT_EQ(Fetch(), FetchOutcome::Completed);
        EXPECT_EQ(remote.GetDouble("ads_interval_android"), c.interval);
        EXPECT_EQ(remote.GetDouble("m_AoaTimeBetweenStep"), c.timeBetweenStep);
        // No case sets this key, so the server's own 15 holds throughout.
        EXPECT_EQ(remote.GetDouble("m_AoaPauseTimeNeedToShowAds"), 15.0);
        EXPECT_EQ(remote.GetDouble("m_AoaTimeNeedToChangeFlag"), c.changeFlag);
        EXPECT_EQ(remote.GetDouble("appOpenAds"), std::nullopt);  // neither on the server nor a default
    }
}

TEST_F(DesktopRemoteConfigTest, AValueLeftOutIsNamedInTheLogWithItsRange) {
    // One value of the wrong type, one above its key's range of 1 to 30, and one at the edge of
    // the integer range for a key without a range of its own.
    Write(R"({"ads_interval_android": "sixty", "time_load_startapp": 2147483647, "not_tuned": -2147483647})");
    Fetch();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, file.string()));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "\"ads_interval_android\" is \"sixty\", not a number"));
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning, "\"time_load_startapp\" is 2147483647, not a number from 1 to 30"));
    // This key has no default here and no value from the server, so leaving it out leaves nothing.
    EXPECT_EQ(remote.GetDouble("time_load_startapp"), std::nullopt);
    // A key the game does not tune is only held to the integer range.
    EXPECT_EQ(remote.GetDouble("not_tuned"), -2147483647.0);
}

TEST_F(DesktopRemoteConfigTest, AMalformedFileOrTheNetworkOffFailsTheFetchAndKeepsTheActiveValues) {
    Write(R"({"ads_interval_android": 60})");
    // Makes 60 the active value that every failing case below must preserve; without it those
    // checks would mean nothing.
    ASSERT_EQ(Fetch(), FetchOutcome::Completed);
    struct Case {
        const char* name;
        std::string content;
        bool offline;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"ads_interval_android\": ", false, "not valid JSON"},
        {"not an object", "[60]", false, "one JSON object"},
        // JSON has no infinity: a number too large for a double is refused by the parser.
        {"overflowing number", R"({"ads_interval_android": 1e999})", false, "not valid JSON"},
        {"offline", R"({"ads_interval_android": 90})", true, "the network is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the previous case, so the ones found below belong to this fetch.
        log->Clear();
        Write(c.content);
        // The offline case has a well-formed file with 90 in it, so its failure can come only from
        // the network setting.
        remote.SetOffline(c.offline);
        EXPECT_EQ(Fetch(), FetchOutcome::Faulted);
        EXPECT_EQ(remote.Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(remote.Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_TRUE(log->Contains(file.string()));
        EXPECT_TRUE(log->Contains(c.problem));
        // Fetch called Activate after the failure, and the value is still 60, not the 90 of the
        // offline case.
        EXPECT_EQ(remote.GetDouble("ads_interval_android"), 60.0);
    }
}

TEST_F(DesktopRemoteConfigTest, AServiceGoneBeforeTheRuntimeLeavesItsTickerHarmless) {
    // A second service held by pointer, because the fixture's own remote cannot be destroyed in
    // the middle of a test.
    auto early = std::make_unique<platform::DesktopRemoteConfig>(rt, file);
    bool answered = false;
    early->CheckAndFixDependencies([&](platform::DependencyStatus) { answered = true; });
    // Destroyed while its check is still waiting for the 0.2 s latency.
    early.reset();
    // Runs well past the moment the answer was due. The callback must stay silent, and the frames
    // must not touch the destroyed service.
    rt.RunFor(0.5);
    EXPECT_FALSE(answered);
}

}  // namespace
