// The remote tuning keys: a fetch applying, truncating and persisting values and telling the ad
// managers; the copies read on the next start before any fetch; values out of their key's range
// or not numbers ignored, and copies saved out of range not used; every failed fetch leaving
// everything as it was; and the desktop stand-in end to end.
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

// The field that holds a key's value.
int RemoteConfigControl::*FieldOf(std::string_view key) {
    if (key == RemoteConfigControl::kAppOpenAds) {
        return &RemoteConfigControl::appOpenAds;
    }
    if (key == RemoteConfigControl::kTimeLoadStartapp) {
        return &RemoteConfigControl::time_load_startapp;
    }
    if (key == RemoteConfigControl::kAdsIntervalAndroid) {
        return &RemoteConfigControl::ads_interval_android;
    }
    if (key == RemoteConfigControl::kAndroidBannerOn) {
        return &RemoteConfigControl::android_banner_on;
    }
    return &RemoteConfigControl::android_mrec_on;
}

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
        {0, 0, {"HideBanner"}},
        {1, 0.9, {"CheckBanner"}},  // 0.9 is truncated to 0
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

TEST_F(RemoteConfigControlTest, ValuesWithinTheirRangeAreTruncatedTowardZero) {
    struct Case {
        const char* key;
        double remote;
        int expected;
    };
    const std::vector<Case> cases = {
        {"ads_interval_android", 2.7, 2},       {"ads_interval_android", 12.9, 12}, {"ads_interval_android", 0.0, 0},
        {"ads_interval_android", 3600.0, 3600}, {"time_load_startapp", 1.0, 1},     {"time_load_startapp", 30.0, 30},
        {"time_load_startapp", 29.9, 29},       {"android_mrec_on", 0.9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.remote);
        rig.log->Clear();
        testsupport::ServicesSession* run = &Restart();
        run->Boot();
        run->rt.RunFrames(1);
        run->DependenciesAvailable();
        run->remote.SetServerValue(c.key, c.remote);
        run->FetchSucceeds();

        EXPECT_EQ(rig.store->GetInt(c.key), c.expected);
        EXPECT_FALSE(rig.log->Contains(engine::LogLevel::Warning, std::string("\"") + c.key + "\""));
    }
}

// A value out of its key's range is as unusable as one that is not a number: a loading hold of
// 2147483647 s would keep every later launch on the loading screen, a negative interval would
// turn the pacing off, a negative pause would let every resume show an app-open ad. Each is
// ignored with a warning naming the key, and what the game had stays: the copy of the last run.
TEST_F(RemoteConfigControlTest, ValuesOutOfTheirKeysRangeAreIgnoredAndTheCopyStays) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double kNan = std::nan("");
    struct Case {
        const char* key;
        int copy;  // the last run's copy, within the range and not the default
        std::vector<double> bad;
    };
    const std::vector<Case> cases = {
        {"time_load_startapp", 3, {2147483647.0, 31.0, 30.5, 0.5, 0.0, -1.0, kNan, kInf}},
        {"ads_interval_android", 40, {-100.0, -0.5, 3600.5, 2147483647.0, 3e12, -2147483649.0, kNan, -kInf}},
        {"appOpenAds", 0, {2.0, 1.5, -1.0, 255.0, kNan}},
        {"android_banner_on", 0, {2.0, -1.0, 1.01, kInf}},
        {"android_mrec_on", 0, {2.0, -0.5, 1e9, kNan}},
    };
    for (const Case& c : cases) {
        for (const double bad : c.bad) {
            SCOPED_TRACE(testing::Message() << c.key << " = " << bad);
            rig.log->Clear();
            rig.store->SetInt(c.key, c.copy);
            testsupport::ServicesSession* run = &Restart();
            run->Boot();
            run->rt.RunFrames(1);
            run->DependenciesAvailable();
            run->remote.SetServerValue(c.key, bad);
            run->FetchSucceeds();

            EXPECT_EQ(run->control->*FieldOf(c.key), c.copy);
            EXPECT_EQ(rig.store->GetInt(c.key), c.copy);
            EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Warning, std::string("\"") + c.key + "\""));
        }
    }
    // Without a copy the default stays, and is what is saved.
    rig.store->DeleteKey("time_load_startapp");
    testsupport::ServicesSession* run = &Restart();
    run->Boot();
    run->rt.RunFrames(1);
    run->DependenciesAvailable();
    run->remote.SetServerValue("time_load_startapp", 2147483647);
    run->FetchSucceeds();
    EXPECT_EQ(run->control->time_load_startapp, 6);
    EXPECT_EQ(rig.store->GetInt("time_load_startapp"), 6);
}

TEST_F(RemoteConfigControlTest, AppOpenTimingsOutOfRangeAreNotPassedOn) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::vector<const char*> keys = {"m_AoaTimeBetweenStep", "m_AoaPauseTimeNeedToShowAds",
                                           "m_AoaTimeNeedToChangeFlag"};
    for (const char* key : keys) {
        for (const double bad : {-1.0, -0.001, 86400.5, 1e12, std::nan(""), kInf}) {
            SCOPED_TRACE(testing::Message() << key << " = " << bad);
            rig.log->Clear();
            testsupport::ServicesSession* run = &Restart();
            run->Boot();
            run->rt.RunFrames(1);
            run->DependenciesAvailable();
            for (const char* other : keys) {
                run->remote.SetServerValue(other, 20);
            }
            run->remote.SetServerValue(key, bad);
            run->FetchSucceeds();

            // The app-open manager keeps its own three.
            EXPECT_EQ(run->ads.calls, (std::vector<std::string>{"CheckBanner", "CheckMRECS"}));
            EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Warning, std::string("\"") + key + "\""));
        }
    }
    // The ends of the range are fine.
    testsupport::ServicesSession* run = &Restart();
    run->Boot();
    run->rt.RunFrames(1);
    run->DependenciesAvailable();
    run->remote.SetServerValue("m_AoaTimeBetweenStep", 0);
    run->remote.SetServerValue("m_AoaPauseTimeNeedToShowAds", 86400);
    run->remote.SetServerValue("m_AoaTimeNeedToChangeFlag", 2.5);
    run->FetchSucceeds();
    EXPECT_EQ(run->ads.calls.front(), "UpdateRemoteConfigs(0, 86400, 2.5)");
}

// A copy saved out of range (by a build that took whatever the server sent) is not used: the
// key starts from its default, which is also what the service falls back on.
TEST_F(RemoteConfigControlTest, ACopySavedOutOfRangeGivesWayToTheDefault) {
    struct Case {
        const char* key;
        int copy;
        int expected;
    };
    const std::vector<Case> cases = {
        {"time_load_startapp", 2147483647, 6}, {"time_load_startapp", 0, 6},
        {"ads_interval_android", -100, 25},    {"appOpenAds", 7, 1},
        {"android_banner_on", -1, 1},          {"android_mrec_on", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " copy " << c.copy);
        rig.log->Clear();
        rig.store->SetInt(c.key, c.copy);
        testsupport::ServicesSession* run = &Restart();
        run->Boot();
        run->rt.RunFrames(1);
        run->DependenciesAvailable();  // the new fetch stays unanswered

        EXPECT_EQ(run->control->*FieldOf(c.key), c.expected);
        EXPECT_EQ(run->remote.Defaults().at(c.key), static_cast<double>(c.expected));
        EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Warning, std::string("\"") + c.key + "\""));
        rig.store->DeleteKey(c.key);
    }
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
