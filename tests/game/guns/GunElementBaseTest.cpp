// The gun parts' tutorial tracking: a touch of each kind of part reports its checkpoint once per
// installation, only while the funnel is at steps 5 to 8, and moves the funnel to the step after
// the stored one.
#include "game/guns/GunElementBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsTestRig.h"

namespace {

// Calls the four tracking hooks of a GunElementBase with chosen stored steps and markers, then
// compares the reported events, the funnel step and the stored marker. A hook needs three things
// to report: a step from 5 to 8, a marker that is not yet 1, and a live AnalyticsManager. When it
// reports, it sets the marker and moves the stored step on by one; otherwise both stay as they
// were. Track maps the enum to the hooks so that tables can drive them, and the order of the
// enumerators has to match the flags table.
enum class Hook { Magazine, Lock, ReloadPart, Shoot };

struct GunElementBaseTest : ::testing::Test {
    // Declared first because the manager and the part below are created in its scene; both are
    // references to objects the scene holds.
    testsupport::AnalyticsTestRig rig;
    AnalyticsManager& manager = rig.rt.scene().CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    GunElementBase& part = rig.rt.scene().CreateObject("magazine").AddComponent<GunElementBase>();

    void Track(Hook hook) {
        switch (hook) {
            case Hook::Magazine:
                part.OnTrackingPullMagazine();
                break;
            case Hook::Lock:
                part.OnTrackingPullLock();
                break;
            case Hook::ReloadPart:
                part.OnTrackingReloadPart();
                break;
            case Hook::Shoot:
                part.OnTrackingShoot();
                break;
        }
    }
};

TEST_F(GunElementBaseTest, TrackingHooksReportOnlyDuringStepsFiveToEightAndOncePerMarker) {
    struct Case {
        const char* what;
        Hook hook;
        int step;
        // A stored 0 counts as not reported, just like a missing marker; the "lock at 6" case
        // covers it.
        int flagBefore;     // -1: the marker is not stored
        std::string event;  // empty: nothing is reported
        int stepAfter;
    };
    // The number in an event name is fixed per kind and is not the funnel step. A magazine touched
    // at step 7 still reports "step5_ac_pull_magazine" and moves the funnel from 7 to 8.
    const Case cases[] = {
        {"magazine at 5", Hook::Magazine, 5, -1, "step5_ac_pull_magazine", 6},
        {"magazine at 7", Hook::Magazine, 7, -1, "step5_ac_pull_magazine", 8},
        {"lock at 6", Hook::Lock, 6, 0, "step6_ac_pull_lock", 7},
        {"reload part at 5", Hook::ReloadPart, 5, -1, "step7_ac_pull_reload_part", 6},
        {"shoot at 8", Hook::Shoot, 8, -1, "step8_ac_shoot", 9},
        {"magazine before the tutorial", Hook::Magazine, 4, -1, "", 4},
        {"shoot after the tutorial", Hook::Shoot, 9, -1, "", 9},
        {"lock already reported", Hook::Lock, 6, 1, "", 6},
    };
    const char* const flags[] = {"p_magazine", "p_lock", "p_reloadpart", "p_shoot"};
    for (const Case& c : cases) {
        rig.analytics.Clear();
        // All cases share one manager, so the markers and step of the previous case must be wiped
        // first. The new step goes straight into the store, and the manager is expected to follow
        // it.
        rig.store.DeleteAll();
        rig.store.SetInt("step", c.step);
        // Indexed by the enumerator's value: Hook::Lock is 1 and gives "p_lock".
        const char* flag = flags[static_cast<int>(c.hook)];
        if (c.flagBefore >= 0) {
            rig.store.SetInt(flag, c.flagBefore);
        }

        Track(c.hook);

        const std::vector<std::string> expected =
            c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event};
        EXPECT_EQ(rig.analytics.EventNames(), expected) << c.what;
        EXPECT_EQ(manager.CurrentStep(), c.stepAfter) << c.what;
        if (!c.event.empty()) {
            // The marker is on disk before anything else can happen.
            EXPECT_EQ(rig.PrefsOnDisk()["int"][flag], 1) << c.what;
        }
    }
}

TEST_F(GunElementBaseTest, EachKindIsReportedOnceThoughTheStepStaysInRange) {
    rig.store.SetInt("step", 5);
    part.OnTrackingPullMagazine();  // 5 -> 6
    part.OnTrackingPullMagazine();  // still in range, but already reported
    part.OnTrackingPullLock();      // 6 -> 7
    // Shoot reports at step 7, ahead of the reload part: the kinds may come in any order within
    // the range.
    part.OnTrackingShoot();         // 7 -> 8
    part.OnTrackingReloadPart();    // 8 -> 9
    // Blocked twice over, since the lock is already marked and step 9 is past the range.
    part.OnTrackingPullLock();

    EXPECT_EQ(rig.analytics.EventNames(), (std::vector<std::string>{"step5_ac_pull_magazine", "step6_ac_pull_lock",
                                                                    "step8_ac_shoot", "step7_ac_pull_reload_part"}));
    EXPECT_EQ(manager.CurrentStep(), 9);
}

TEST_F(GunElementBaseTest, ATouchWithoutTheAnalyticsManagerLeavesTheCheckpointForLater) {
    const struct {
        Hook hook;
        const char* flag;
        const char* event;
    } hooks[] = {{Hook::Magazine, "p_magazine", "step5_ac_pull_magazine"},
                 {Hook::Lock, "p_lock", "step6_ac_pull_lock"},
                 {Hook::ReloadPart, "p_reloadpart", "step7_ac_pull_reload_part"},
                 {Hook::Shoot, "p_shoot", "step8_ac_shoot"}};
    manager.object().Destroy();
    // A frame has to pass before the destroyed manager is gone and its static instance reads null,
    // which the next line makes sure of.
    rig.rt.RunFrames(1);
    ASSERT_EQ(AnalyticsManager::instance, nullptr);
    // Step 6 is in range and no marker is set, so the absent manager is the only thing that can
    // hold the events back.
    rig.store.SetInt("step", 6);
    for (const auto& h : hooks) {
        Track(h.hook);
        EXPECT_FALSE(rig.store.HasKey(h.flag)) << h.flag << ": nothing was reported, so nothing is marked";
    }
    EXPECT_TRUE(rig.analytics.EventNames().empty());
    EXPECT_EQ(rig.store.GetInt("step", 0), 6);

    // Once the manager is up, the same touch reports the checkpoint.
    rig.rt.scene().CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    // Works only because the loop above left both p_lock and the step untouched; a marker set then
    // would have lost this checkpoint for good.
    Track(Hook::Lock);
    EXPECT_EQ(rig.analytics.EventNames(), std::vector<std::string>{"step6_ac_pull_lock"});
    EXPECT_EQ(rig.store.GetInt("p_lock", 0), 1);
    EXPECT_EQ(rig.store.GetInt("step", 0), 7);
}

TEST_F(GunElementBaseTest, BasePartLetsTheGunFire) { EXPECT_TRUE(part.CheckElement()); }

}  // namespace
