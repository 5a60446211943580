// The analytics manager: the tutorial funnel's stored step, the parameter rules of ad events,
// the choice events, the exception guard and the one-instance rule.
#include "game/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/services/AnalyticsTestRig.h"

using nlohmann::ordered_json;

namespace {

// The test framework builds a new fixture for each test, so each one begins with its own rig and
// the funnel at its starting step. The rig must stay declared before the manager, because members
// are initialised in order and the manager is created in the rig's scene.
struct AnalyticsManagerTest : ::testing::Test {
    testsupport::AnalyticsTestRig rig;
    AnalyticsManager& manager = rig.rt.scene().CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();

    // What a funnel call site does: report its checkpoint only when the funnel is at its step.
    void CallSite(int step, const std::string& eventName) {
        // A report moves the stored step on by one, which is what makes a repeat silent: at step 2
        // the call for 2 stores 3, and the same call again finds 3 and does nothing.
        if (manager.CurrentStep() == step) {
            manager.LogEventCheckPoint(eventName, step + 1);
        }
    }
};

TEST_F(AnalyticsManagerTest, FreshInstallIsAtStepTwoAndACheckpointStoresSavesAndLogs) {
    EXPECT_EQ(manager.CurrentStep(), 2);
    // The 2 above is therefore a default for a missing key, and reading the step does not write it
    // to the store.
    EXPECT_FALSE(rig.store.HasKey("step"));

    manager.LogEventCheckPoint("step2_select_normal_mode", 3);

    EXPECT_EQ(manager.CurrentStep(), 3);
    // The step is read back from the preference file after the writer is flushed, so a value that
    // was set in memory but never saved fails here.
    EXPECT_EQ(rig.PrefsOnDisk()["int"]["step"], 3);
    ASSERT_EQ(rig.analytics.Events().size(), 1U);
    EXPECT_EQ(rig.analytics.Events()[0].name, "step2_select_normal_mode");
    EXPECT_TRUE(rig.analytics.Events()[0].params.empty());
}

TEST_F(AnalyticsManagerTest, FunnelReportsEachCheckpointOnceAndInOrder) {
    // Out of order: the back button's checkpoint is not due before the first one.
    CallSite(3, "step3_back_menu");
    // Each pair is the step at which a checkpoint is due and its event name. Every report stores
    // the next step, so the eleven entries carry the funnel from 2 to 13.
    const std::vector<std::pair<int, std::string>> funnel = {
        {2, "step2_select_normal_mode"}, {3, "step3_back_menu"},    {4, "step4_show_tutorial"},
        {5, "step5_ac_pull_magazine"},   {6, "step6_ac_pull_lock"}, {7, "step7_ac_pull_reload_part"},
        {8, "step8_ac_shoot"},           {9, "step9_back_list"},    {10, "step10_play_master_mode"},
        {11, "step11_tap_shoot_master"}, {12, "step12_back_list"},
    };
    std::vector<std::string> expected;
    for (const auto& [step, name] : funnel) {
        CallSite(step, name);
        CallSite(step, name);  // a second press of the same button reports nothing
        expected.push_back(name);
    }
    // Both ways out of the range gun list share step 12: only the first one taken counts.
    CallSite(12, "step12_fire_master");

    // Comparing the whole list checks gaps, repeats and order at once: 24 calls were made, and
    // exactly eleven names may come out.
    EXPECT_EQ(rig.analytics.EventNames(), expected);
    EXPECT_EQ(manager.CurrentStep(), 13);
    EXPECT_EQ(rig.PrefsOnDisk()["int"]["step"], 13);
}

// The step jumps straight from the default 2 to 7, so SaveStep does not insist on the steps coming
// in order.
TEST_F(AnalyticsManagerTest, SaveStepStoresAndSavesWithoutLogging) {
    manager.SaveStep(7);
    EXPECT_EQ(manager.CurrentStep(), 7);
    EXPECT_EQ(rig.PrefsOnDisk()["int"]["step"], 7);
    EXPECT_TRUE(rig.analytics.Events().empty());
}

// A given placement brings both parameters, the error even when it is empty. With both empty only
// the empty placement is sent, and an error without a placement sends no parameters at all.
TEST_F(AnalyticsManagerTest, AdEventParametersFollowWhichOfPlacementAndErrorAreGiven) {
    struct Case {
        std::string placement;
        std::string error;
        ordered_json params;
    };
    const std::vector<Case> cases = {
        {"InterstitialAdClosedEvent_select_normal",
         "",
         {{"placement", "InterstitialAdClosedEvent_select_normal"}, {"error", ""}}},
        {"banner_load_fail", "No fill", {{"placement", "banner_load_fail"}, {"error", "No fill"}}},
        {"", "", {{"placement", ""}}},
        {"", "No fill", ordered_json::object()},
    };
    for (const Case& c : cases) {
        // Events of the previous case are dropped, so the count of one and the index 0 below
        // belong to this case.
        rig.analytics.Clear();
        manager.LogAdsEvent("banner_ad", c.placement, c.error);
        ASSERT_EQ(rig.analytics.Events().size(), 1U) << c.placement << "/" << c.error;
        EXPECT_EQ(rig.analytics.Events()[0].name, "banner_ad");
        // Compared as text so that the order of the parameters counts too.
        EXPECT_EQ(rig.analytics.Events()[0].params.dump(), c.params.dump()) << c.placement << "/" << c.error;
    }
}

// The level event takes its name from the first argument and puts the second under "levels", while
// the other two have fixed names. The level stays a string in the record: "3", not the number 3.
TEST_F(AnalyticsManagerTest, ChoiceEventsCarryTheirNamedParameter) {
    manager.LogSelectModeEvent("master");
    manager.LogLevelMasterModeEvent("master_AK47", "3");
    manager.LogNormalGunSelectedEvent("M9");

    const std::vector<platform::RecordedEvent>& events = rig.analytics.Events();
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events[0].ToJson(), ordered_json::parse(R"({"channel": "analytics", "name": "mode_selected",
                                                          "params": {"modes": "master"}})"));
    EXPECT_EQ(events[1].ToJson(), ordered_json::parse(R"({"channel": "analytics", "name": "master_AK47",
                                                          "params": {"levels": "3"}})"));
    EXPECT_EQ(events[2].ToJson(), ordered_json::parse(R"({"channel": "analytics", "name": "normal_gun_selected",
                                                          "params": {"gun_name": "M9"}})"));
}

TEST_F(AnalyticsManagerTest, AnExceptionFromTheServiceIsLoggedAndSwallowed) {
    // The calls are wrapped in functions so that the loop can arm the failure first and then run
    // each one inside the no-throw check.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"ads", [&] { manager.LogAdsEvent("inter_ad", "InterstitialAdLoadedEvent", ""); }},
        {"checkpoint", [&] { manager.LogEventCheckPoint("step4_show_tutorial", 5); }},
        {"mode", [&] { manager.LogSelectModeEvent("normal"); }},
        {"level", [&] { manager.LogLevelMasterModeEvent("master_M9", "1"); }},
        {"gun", [&] { manager.LogNormalGunSelectedEvent("M9"); }},
    };
    for (const auto& [what, operation] : operations) {
        // The log is emptied for each operation and the message carries its name, so a line left
        // by an earlier failure cannot satisfy the check.
        rig.log->Clear();
        rig.analytics.ThrowOnNextCall(std::string("sdk down: ") + what);
        EXPECT_NO_THROW(operation()) << what;
        EXPECT_TRUE(rig.log->Contains(engine::LogLevel::Error, std::string("sdk down: ") + what)) << what;
    }
    // A call that threw leaves no event behind, so none of the five may show up here.
    EXPECT_TRUE(rig.analytics.Events().empty());
    // The checkpoint's step was stored before the service failed.
    EXPECT_EQ(manager.CurrentStep(), 5);
    // The service works again once it stops throwing.
    manager.LogSelectModeEvent("normal");
    EXPECT_EQ(rig.analytics.EventNames(), std::vector<std::string>{"mode_selected"});
}

TEST_F(AnalyticsManagerTest, FirstManagerSurvivesLoadsAndADuplicateDestroysItsOwnObject) {
    EXPECT_EQ(AnalyticsManager::instance, &manager);
    engine::SceneObject& duplicate = rig.rt.scene().CreateObject("AnalyticsManager (2)");
    duplicate.AddComponent<AnalyticsManager>();
    // The duplicate is marked as soon as the component is added, but it leaves the scene only once
    // a frame has run, which is why Find is asked further down.
    EXPECT_TRUE(duplicate.IsPendingDestroy());
    EXPECT_EQ(AnalyticsManager::instance, &manager);

    // The new scene creates only "Menu", so a manager found after the load can only have been
    // carried over from the old one.
    rig.rt.RegisterScene("Home", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    rig.rt.LoadScene("Home");
    rig.rt.RunFrames(1);
    EXPECT_EQ(rig.rt.scene().Find("AnalyticsManager (2)"), nullptr);
    ASSERT_EQ(AnalyticsManager::instance, &manager);
    EXPECT_EQ(rig.rt.scene().Find("AnalyticsManager"), &manager.object());

    // The instance pointer has to be cleared with its object, or later readers would follow it to
    // a destroyed manager.
    manager.object().Destroy();
    rig.rt.RunFrames(1);
    EXPECT_EQ(AnalyticsManager::instance, nullptr);
}

}  // namespace
