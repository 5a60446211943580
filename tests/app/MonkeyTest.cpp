// Random play against a menu in miniature whose only button breaks one promise: each broken
// promise is caught and named, a healthy menu passes, and a profile that does not read again is
// told apart from one that does.
#include "app/Monkey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/UiRaycaster.h"
#include "game/ads/AdAudit.h"
#include "game/guns/GunBase.h"

using namespace engine;

namespace {

// Lets the random player loose on a two-screen menu built on a real engine runtime, then checks
// the report it brings back. Each case supplies the button's click handler, so a case is one way
// of misbehaving, and the expected failure is matched by a fragment of its text. Ad requests are
// made through AdAudit, while the bullet count and the visible screen are state in the scene. The
// last test needs no runtime: it writes saved profiles to disk and checks what is said about them.
class StepHost final : public app::ScriptHost {
public:
    explicit StepHost(Runtime& rt) : rt_(rt) {}
    void Step() override { rt_.Step(); }
    // Reports success without writing a file, so a screenshot can never be the reason a play
    // fails.
    bool Screenshot(const std::string& /*file*/, std::string& /*error*/) override { return true; }

private:
    // Borrowed from the MiniGame, which has to outlive the host's use of it.
    Runtime& rt_;
};

// The leading pairs stay zero, so the rectangle passes through unchanged: {860, 500, 200, 100}
// ends up as {860, 500} and {200, 100}.
RectLayout At(Rect r) { return {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}}; }

// A menu with one button, whose click does what a case says, and a second screen, hidden, that
// a click may open.
struct MiniGame {
    explicit MiniGame(std::function<void(MiniGame&)> onClick) {
        menu = &MakePanel("ScreenMenu");
        trap = &MakePanel("ScreenTrap");
        // Hidden from the start, so that play begins with the menu as the only visible screen.
        Show(*trap, false);
        SceneObject& button = rt.scene().CreateObject("btnDoIt", &menu->transform());
        button.AddComponent<RectTransform>(At({860, 500, 200, 100}));
        button.AddComponent<Image>();
        // The listener keeps this, so a MiniGame must stay where it was built. The handler itself
        // is copied in, because the constructor's parameter is gone by the time a click arrives.
        button.AddComponent<Button>().AddListener([this, onClick] { onClick(*this); });
        gun = &rt.scene().CreateObject("Gun").AddComponent<GunBase>();
    }

    // Both screens get the same layer and order, so what tells the open one from the closed one is
    // the canvas group that Show changes. The scene owns the object; callers only borrow it.
    SceneObject& MakePanel(const std::string& name) {
        SceneObject& o = rt.scene().CreateObject(name);
        o.AddComponent<RectTransform>(RectLayout::Stretch());
        o.AddComponent<Panel>(UiLayer::Screens, 0);
        o.AddComponent<UiRaycaster>();
        o.AddComponent<CanvasGroup>();
        return o;
    }

    // Changes visibility and click blocking together, since a transparent panel that still blocked
    // raycasts would go on catching clicks. The panel needs a CanvasGroup, as MakePanel gives it.
    static void Show(SceneObject& panel, bool shown) {
        auto* group = panel.GetComponent<CanvasGroup>();
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->blocksRaycasts = shown;
    }

    // The 7 is the same on each call, which the repeat test relies on to get two identical games.
    app::MonkeyReport Play(double seconds = 30.0) {
        app::Monkey monkey(rt, host, [](double) {}, {7, seconds, true});
        return monkey.Run();
    }

    // Declared before the host, which is built from a reference to it; destruction runs the other
    // way round, so the host goes first.
    Runtime rt;
    StepHost host{rt};
    // These point at objects in the runtime's scene and are valid only as long as it is.
    SceneObject* menu = nullptr;
    SceneObject* trap = nullptr;
    GunBase* gun = nullptr;
};

// Joins the failures one to a line, so a single search covers them all and a failed check prints
// the complete list.
std::string Failures(const app::MonkeyReport& report) {
    std::string all;
    for (const std::string& failure : report.failures) {
        all += failure + "\n";
    }
    return all;
}

TEST(MonkeyTest, EachBrokenPromiseIsCaughtAndNamed) {
    struct Case {
        const char* name;
        std::function<void(MiniGame&)> onClick;
        const char* failure;
    };
    const Case cases[] = {
        {"a continuation run twice",
         [](MiniGame&) {
             // The tracked action wraps an empty continuation; the second call is what breaks the
             // promise.
             const AdAudit::Action done = AdAudit::Track(AdAudit::Kind::Interstitial, "menu", [] {});
             done();
             done();
         },
         "the interstitial request at 'menu'"},
        {"a reward granted twice",
         [](MiniGame&) {
             // The same double call with the rewarded kind, whose failure counts the grants: two
             // calls, hence "2 times".
             const AdAudit::Action reward = AdAudit::Track(AdAudit::Kind::Rewarded, "menu", [] {});
             reward();
             reward();
         },
         "granted its reward 2 times"},
        {"a continuation that never runs",
         [](MiniGame&) { (void)AdAudit::Track(AdAudit::Kind::AppOpen, "menu", [] {}); }, "never ran its continuation"},
        {"a negative bullet count", [](MiniGame& game) { game.gun->bulletCount = -1.0f; }, "holds -1"},
        {"a screen with no way back",
         [](MiniGame& game) {
             // The second screen has no button, so once the menu is hidden no later click can
             // bring it back.
             MiniGame::Show(*game.menu, false);
             MiniGame::Show(*game.trap, true);
         },
         "the menu could not be reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so one case's runtime and damage are gone before the next case
        // starts.
        MiniGame game(c.onClick);
        const app::MonkeyReport report = game.Play();
        EXPECT_FALSE(report.Passed());
        EXPECT_NE(Failures(report).find(c.failure), std::string::npos) << Failures(report);
        EXPECT_FALSE(report.trail.empty()) << "a failure comes with the actions before it";
    }
}

TEST(MonkeyTest, AMenuThatKeepsItsPromisesPassesAndTheSameSeedPlaysTheSameGame) {
    // One game at a time: a runtime is the only one of its process.
    const auto play = [](int& runs) {
        MiniGame game([&runs](MiniGame&) {
            const AdAudit::Action done = AdAudit::Track(AdAudit::Kind::Interstitial, "menu", [&runs] { ++runs; });
            done();
        });
        // Longer than the default 30 seconds; the check for at least two menu checks belongs to
        // this length.
        return game.Play(200.0);
    };
    int runs = 0;
    const app::MonkeyReport report = play(runs);
    EXPECT_TRUE(report.Passed()) << Failures(report);
    EXPECT_GE(report.menuChecks, 2) << "the way back is looked for during play and at the end";
    // Stops the test if the button was never pressed, because at() below would throw for a missing
    // kind.
    ASSERT_GT(report.requests.count("interstitial"), 0u);
    // Each click makes one request and completes it once, so the report's count must equal the
    // test's own counter.
    EXPECT_EQ(report.requests.at("interstitial"), runs);

    int runsAgain = 0;
    const app::MonkeyReport again = play(runsAgain);
    EXPECT_EQ(again.actions, report.actions);
    EXPECT_EQ(again.steps, report.steps);
    EXPECT_EQ(runsAgain, runs);
}

TEST(MonkeyTest, AProfileThatDoesNotReadAgainIsNamed) {
    struct Case {
        const char* name;
        // Written to prefs.json exactly as it stands, so a case can hold JSON that breaks off.
        const char* prefs;
        const char* problem;  // empty: it reads
    };
    // {"isNoAd":false} and {"dataList":[0]} as the game stores them.
    const Case cases[] = {
        {"a whole profile",
         R"({"int":{},"float":{},"string":{"DataUser":"eyJpc05vQWQiOmZhbHNlfQ==","DataCurrency":"eyJkYXRhTGlzdCI6WzBdfQ=="}})",
         ""},
        {"a section that is not Base64", R"({"string":{"DataUser":"not base64!"}})", "DataUser is not Base64"},
        {"a section of the wrong record", R"({"string":{"DataUser":"eyJpc05vQWQiOjN9"}})", "DataUser does not read"},
        {"a section kept aside during play",
         R"({"string":{"DataUser":"eyJpc05vQWQiOmZhbHNlfQ==","DataUser.corrupt":"x"}})", "kept as DataUser.corrupt"},
        {"no profile at all", R"({"int":{"other":1}})", "no profile"},
        {"a damaged file", R"({"int":)", "damaged and kept aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir dir("armory-monkey");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(dir.path() / "prefs.json") << c.prefs;
        const std::string problem = app::Monkey::ProfileProblem(dir.path());
        // A whole profile needs its own branch: searching for an empty fragment succeeds in any
        // text, so it would hide a reported problem.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

}  // namespace
