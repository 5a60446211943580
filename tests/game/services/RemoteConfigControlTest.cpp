// The remote tuning keys: a fetch applying, truncating and persisting values and telling the ad
// managers; the copies read on the next start before any fetch; values that cannot be an int
// ignored; every failed fetch leaving everything as it was; and the desktop stand-in end to end.
#include "game/services/RemoteConfigControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"
#include "game/services/RemoteConfigTestRig.h"
#include "platform/DesktopRemoteConfig.h"

namespace {

using platform::FetchFailureReason;
using platform::FetchOutcome;
using platform::LastFetchStatus;

struct RemoteConfigControlTest : testsupport::ServicesFixture {
    // Boots and lets the dependency check succeed, so a fetch is pending.
    RemoteConfigControl& BootToFetch() {
        session->Boot();
        session->rt.RunFrames(1);
        session->DependenciesAvailable();
        return *session->control;
    }

    [[nodiscard]] engine::OrderedJson PrefsOnDisk() {
        rig.store->Flush();
        std::string error;
        return engine::ParseJson(testsupport::ReadFile(rig.dir.path() / "prefs.json"), error)
            .value_or(engine::OrderedJson());
    }
};

TEST_F(RemoteConfigControlTest, AFetchAppliesActivatesPersistsAndTellsTheAdManagersInOrder) {
    RemoteConfigControl& control = BootToFetch();
    session->remote.SetServerValue("ads_interval_android", 60);
    session->remote.SetServerValue("time_load_startapp", 2);
    session->remote.SetServerValue("android_banner_on", 0);
    session->remote.SetServerValue("m_AoaTimeBetweenStep", 20);
    session->remote.SetServerValue("m_AoaPauseTimeNeedToShowAds", 30.5);
    session->remote.SetServerValue("m_AoaTimeNeedToChangeFlag", 5);

    // The answer arrives through the dispatcher, not from inside the service's call.
    session->remote.SucceedFetches();
    EXPECT_EQ(control.ads_interval_android, 25);
    EXPECT_TRUE(session->ads.calls.empty());
    session->rt.RunFrames(1);

    EXPECT_EQ(session->remote.Activations(), 1);
    EXPECT_EQ(control.ads_interval_android, 60);
    EXPECT_EQ(control.time_load_startapp, 2);
    EXPECT_EQ(control.android_banner_on, 0);
    EXPECT_EQ(control.appOpenAds, 1);  // not on the server: its registered default
    EXPECT_EQ(session->ads.calls,
              (std::vector<std::string>{"UpdateRemoteConfigs(20, 30.5, 5)", "HideBanner", "CheckMRECS"}));
    EXPECT_TRUE(rig.log->Contains("Fetch completed successfully!"));
    EXPECT_TRUE(rig.log->Contains("Remote data loaded and ready (last fetch time 2026-12-30T"));

    const engine::OrderedJson ints = PrefsOnDisk()["int"];
    EXPECT_EQ(ints["ads_interval_android"], 60);
    EXPECT_EQ(ints["time_load_startapp"], 2);
    EXPECT_EQ(ints["android_banner_on"], 0);
    EXPECT_EQ(ints["appOpenAds"], 1);
    EXPECT_EQ(ints["android_mrec_on"], 1);
}

TEST_F(RemoteConfigControlTest, TheBannerAndMrecSwitchesPickTheCalls) {
    struct Case {
        double banner;
        double mrec;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {1, 1, {"CheckBanner", "CheckMRECS"}},
        {0, 1, {"HideBanner", "CheckMRECS"}},
        {2, 0, {"HideBanner"}},
        {1.5, 0.9, {"CheckBanner"}},  // truncated first: 1 and 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "banner " << c.banner << ", mrec " << c.mrec);
        testsupport::ServicesSession* run = &Restart();
        run->Boot();
        run->rt.RunFrames(1);
        run->DependenciesAvailable();
        run->remote.SetServerValue("android_banner_on", c.banner);
        run->remote.SetServerValue("android_mrec_on", c.mrec);
        run->FetchSucceeds();
        // No app-open timings on this server: the app-open manager keeps its own.
        EXPECT_EQ(run->ads.calls, c.calls);
    }
}

TEST_F(RemoteConfigControlTest, ASecondStartReadsThePersistedCopiesBeforeAnyFetch) {
    BootToFetch();
    session->remote.SetServerValue("ads_interval_android", 60);
    session->remote.SetServerValue("appOpenAds", 0);
    session->FetchSucceeds();
    rig.Stop(session);

    session = rig.Start();
    RemoteConfigControl& control = BootToFetch();  // the new fetch stays unanswered

    EXPECT_EQ(session->remote.FetchesStarted(), 1);
    EXPECT_EQ(control.ads_interval_android, 60);
    EXPECT_EQ(control.appOpenAds, 0);
    EXPECT_EQ(control.time_load_startapp, 6);
    // The copies are the defaults the service falls back on for keys the server leaves out.
    EXPECT_EQ(session->remote.Defaults().at("ads_interval_android"), 60.0);
    EXPECT_EQ(session->remote.Defaults().at("appOpenAds"), 0.0);
}

TEST_F(RemoteConfigControlTest, ValuesAreTruncatedTowardZeroAndThoseThatCannotBeAnIntAreIgnored) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double remote;
        int expected;
    };
    const std::vector<Case> cases = {
        {2.7, 2},
        {12.9, 12},
        {-3.9, -3},
        {2147483647.0, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {2147483647.9, 2147483647},
        {std::nan(""), 40},  // ignored: the field keeps the value it had
        {kInf, 40},
        {-kInf, 40},
        {2147483648.0, 40},
        {-2147483649.0, 40},
        {3e12, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "remote value " << c.remote);
        rig.log->Clear();
        rig.store->SetInt("ads_interval_android", 40);
        testsupport::ServicesSession* run = &Restart();
        run->Boot();
        run->rt.RunFrames(1);
        run->DependenciesAvailable();
        run->remote.SetServerValue("ads_interval_android", c.remote);
        run->FetchSucceeds();

        EXPECT_EQ(run->control->ads_interval_android, c.expected);
        EXPECT_EQ(rig.store->GetInt("ads_interval_android"), c.expected);
        EXPECT_EQ(rig.log->Contains(engine::LogLevel::Warning, "\"ads_interval_android\""), c.expected == 40);
    }
}

TEST_F(RemoteConfigControlTest, AppOpenTimingsThatAreNotFiniteAreNotPassedOn) {
    BootToFetch();
    session->remote.SetServerValue("m_AoaTimeBetweenStep", 20);
    session->remote.SetServerValue("m_AoaPauseTimeNeedToShowAds", std::numeric_limits<double>::infinity());
    session->remote.SetServerValue("m_AoaTimeNeedToChangeFlag", 5);
    session->FetchSucceeds();

    EXPECT_EQ(session->ads.calls, (std::vector<std::string>{"CheckBanner", "CheckMRECS"}));
    EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Warning, "app-open timings"));
}

TEST_F(RemoteConfigControlTest, AFetchThatDidNotSucceedChangesNothing) {
    const auto throttledEnd = rig.now + std::chrono::minutes(5);
    struct Case {
        FetchOutcome outcome;
        LastFetchStatus status;
        FetchFailureReason reason;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {FetchOutcome::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {FetchOutcome::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         {"Fetch encountered an error.", "Fetch throttled until " + engine::FormatUtcTimestamp(throttledEnd)}},
        {FetchOutcome::Canceled, LastFetchStatus::Failure, FetchFailureReason::Other, {"Fetch canceled."}},
        {FetchOutcome::Completed,
         LastFetchStatus::Pending,
         FetchFailureReason::Other,
         {"Fetch completed successfully!", "Latest Fetch call still pending."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lines from " << c.lines.front());
        testsupport::ServicesSession* run = &Restart();
        run->Boot();
        run->rt.RunFrames(1);
        run->DependenciesAvailable();
        run->remote.SetServerValue("ads_interval_android", 60);
        rig.log->Clear();
        run->remote.FinishFetches(c.outcome, c.status, c.reason, throttledEnd);
        run->rt.RunFrames(1);

        EXPECT_EQ(rig.LogTexts(), c.lines);
        EXPECT_EQ(run->remote.Activations(), 0);
        EXPECT_EQ(run->control->ads_interval_android, 25);
        EXPECT_TRUE(run->ads.calls.empty());
        EXPECT_FALSE(rig.store->HasKey("ads_interval_android"));
    }
}

TEST_F(RemoteConfigControlTest, AListenerThatSignedOffHearsNothing) {
    testsupport::RecordingAdManagers late;
    late.subscription.Reset();
    BootToFetch();
    session->FetchSucceeds();
    EXPECT_TRUE(late.calls.empty());
    EXPECT_FALSE(session->ads.calls.empty());
}

// The desktop stand-in behind the game's own start-up: values from the file, and failures that
// leave the copies of the last run in force.
struct RemoteConfigDesktopTest : ::testing::Test {
    testsupport::ServicesTestRig rig;
    std::filesystem::path file = rig.dir.path() / platform::DesktopRemoteConfig::kFileName;

    struct Run {
        engine::Runtime rt;
        platform::DesktopRemoteConfig remote;
        platform::Services::Scoped<platform::DependencyCheck> useChecks{remote};
        platform::Services::Scoped<platform::RemoteConfigService> useRemote{remote};
        testsupport::RecordingAdManagers ads;
        RemoteConfigControl* control = nullptr;

        Run(engine::PreferenceStore& store, const std::filesystem::path& file, bool offline)
            : remote(rt, file, offline) {
            rt.SetPrefs(&store);
            const engine::BuildScope build(rt.scene());
            control = &rt.scene().CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
            rt.scene().CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
        }
    };

    void Write(const std::string& text) const { std::ofstream(file) << text; }
};

TEST_F(RemoteConfigDesktopTest, TheFileReachesTheGameAfterTheCheckAndTheFetch) {
    Write(R"({"time_load_startapp": 2, "ads_interval_android": 12.9, "m_AoaTimeBetweenStep": 30})");
    Run run(*rig.store, file, false);
    run.rt.RunFor(0.6);  // the check (0.2 s) is done, the fetch (0.5 s more) is not
    EXPECT_EQ(run.control->time_load_startapp, 6);
    run.rt.RunFor(0.2);

    EXPECT_EQ(run.control->time_load_startapp, 2);
    EXPECT_EQ(run.control->ads_interval_android, 12);
    EXPECT_EQ(rig.store->GetInt("time_load_startapp"), 2);
    EXPECT_EQ(run.ads.calls,
              (std::vector<std::string>{"UpdateRemoteConfigs(30, 15, 10)", "CheckBanner", "CheckMRECS"}));
}

TEST_F(RemoteConfigDesktopTest, AFailedFetchKeepsTheCopiesOfTheLastRun) {
    struct Case {
        const char* name;
        std::string content;  // empty: no file written
        bool offline;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"malformed", "{\"ads_interval_android\": ", false, file.string()},
        {"not an object", "[60]", false, file.string()},
        {"offline", R"({"ads_interval_android": 90})", true, "the network is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.log->Clear();
        rig.store->SetInt("ads_interval_android", 60);
        Write(c.content);
        Run run(*rig.store, file, c.offline);
        run.rt.RunFor(1.0);

        EXPECT_EQ(run.control->ads_interval_android, 60);
        EXPECT_TRUE(rig.log->Contains("Fetch encountered an error."));
        EXPECT_TRUE(rig.log->Contains("Fetch failed for unknown reason"));
        EXPECT_TRUE(rig.log->Contains(c.logged));
        EXPECT_TRUE(rig.log->Contains(file.string()));
        EXPECT_TRUE(run.ads.calls.empty());
    }
}

}  // namespace
