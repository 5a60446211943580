// Running automation scripts against a small scene: touches reach only what is shown, a script
// cut short by the game quitting fails at its line, and preferences set and expected agree.
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "app/Script.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/FileWriter.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/PreferenceStore.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/UiRaycaster.h"

using namespace engine;

namespace {

// Steps the runtime as the app does; counts the steps in which the pointer went down, and can
// make the game quit after a given step, as if on its own or on a signal.
class StepHost final : public app::ScriptHost {
public:
    // The runtime is held by reference, so it has to outlive the host; MiniHome gets this by
    // declaring `rt` above `host`.
    explicit StepHost(Runtime& rt) : rt_(rt) {}

    // The counters are read after the runtime's own step, so PointerDown tells of the frame that
    // has just run. Quitting here also lets that frame finish first, and the script runner meets
    // the stopped game only afterwards.
    void Step() override {
        rt_.Step();
        ++steps;
        presses += rt_.input().PointerDown() ? 1 : 0;
        // `steps` has already been raised, so it is at least 1 here and the default of -1 matches
        // no step.
        if (steps == quitAfterStep) {
            rt_.Quit();
        }
    }
    // Reports success without writing a file.
    bool Screenshot(const std::string& /*file*/, std::string& /*error*/) override { return true; }
    // Answers with the same text from the first step on, whether or not the game has quit yet.
    [[nodiscard]] std::string StopSignal() override { return signal; }

    int steps = 0;
    int presses = 0;
    int quitAfterStep = -1;
    std::string signal;

private:
    Runtime& rt_;
};

// With the first three pairs zero, r.x and r.y place a corner of the rect and not its middle:
// {2400, 500, 200, 80} spans 2400 to 2600 and 500 to 580, which gives the centre (2500, 540) that
// the off-screen case expects.
RectLayout At(Rect r) { return {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}}; }

// Home in miniature: on the screen a locked button, and at the same place the open one, hidden
// until the mode is open; a popup over it that is not up; a button pushed off the screen; and a
// target in the world above them, in front of the main camera.
struct MiniHome {
    MiniHome() {
        screen = &MakePanel("Screen", UiLayer::Screens);
        btnLocked = &MakeButton("btnLocked", *screen, {860, 500, 200, 80}, &lockedClicks);
        // Made after btnLocked under the same parent and with the same rect, so that once it is
        // active it is the one to take a tap at that place.
        btnOpen = &MakeButton("btnOpen", *screen, {860, 500, 200, 80}, &openClicks);
        btnOpen->SetActive(false);
        SceneObject& row = MakeWidget("row", *screen, {0, 0, 1920, 200});
        MakeButton("btnInRow", row, {100, 50, 200, 80}, nullptr);
        // Switches off the row and leaves btnInRow itself active, so a script can find the button
        // hidden through its parent alone.
        row.SetActive(false);
        MakeButton("btnAway", *screen, {2400, 500, 200, 80}, nullptr);

        popup = &MakePanel("Popup", UiLayer::Popups);
        MakeButton("btnOk", *popup, {860, 500, 200, 80}, nullptr);
        // The popup stays active and btnOk keeps its rect, so a tap on btnOk has to be refused
        // because of the panel. At alpha 0 it must also let touches through to btnLocked, which
        // lies at the same place beneath it.
        popup->GetComponent<CanvasGroup>()->SetAlpha(0.0f);

        SceneObject& eye = rt.scene().CreateObject("MainCamera");
        eye.transform().SetPosition({0, 0, -10});
        eye.AddComponent<Camera>().SetMain(true);
        target = &rt.scene().CreateObject("Target");
        // Ten units in front of the camera along z, and raised by 3 so that touches sent to the
        // target land clear of the buttons in the middle of the screen and add nothing to their
        // click counts.
        target->transform().SetPosition({0, 3, 0});
        target->AddComponent<BoxCollider>();
    }

    // The panel fills the screen, so the rects of its children can be read as screen positions.
    // The CanvasGroup has to be added here, because the constructor and several cases fetch it and
    // use the result without a null check.
    SceneObject& MakePanel(const std::string& name, UiLayer layer) {
        SceneObject& o = rt.scene().CreateObject(name);
        o.AddComponent<RectTransform>(RectLayout::Stretch());
        o.AddComponent<Panel>(layer, 0);
        o.AddComponent<UiRaycaster>();
        o.AddComponent<CanvasGroup>();
        return o;
    }

    SceneObject& MakeWidget(const std::string& name, SceneObject& parent, Rect r) {
        SceneObject& o = rt.scene().CreateObject(name, &parent.transform());
        o.AddComponent<RectTransform>(At(r));
        return o;
    }

    // `clicks` may be null for a button whose clicks nobody counts. Otherwise the listener keeps
    // the raw pointer, so the counter must stay where it is for as long as the button can be
    // pressed; that is one reason not to copy or move a MiniHome.
    SceneObject& MakeButton(const std::string& name, SceneObject& parent, Rect r, int* clicks) {
        SceneObject& o = MakeWidget(name, parent, r);
        o.AddComponent<Image>();
        Button& button = o.AddComponent<Button>();
        if (clicks != nullptr) {
            button.AddListener([clicks] { ++*clicks; });
        }
        return o;
    }

    // Runs a script; the exit code, with what went wrong in `err`.
    int Run(const std::string& text) {
        const app::ScriptParseResult parsed = app::ParseScript(text, "s.txt");
        if (!parsed.error.empty()) {
            err = parsed.error;
            // Differs from the 0 and 1 the tests expect of a run, so a typing mistake in a test's
            // script is not taken for a line that failed as intended.
            return -1;
        }
        // The runner is new for each call, while the runtime, host and log are shared. A second
        // Run on the same MiniHome therefore goes on with the scene as the first left it, and the
        // step and press counts keep adding up.
        app::ScriptRunner runner(rt, host, log);
        // Several tests run many scripts on one MiniHome and compare `err` as a whole, so a
        // message from an earlier run must not linger.
        err.clear();
        return runner.Run(parsed.commands, "s.txt", err);
    }

    // Members are built in the order they are declared: the runtime must stand above the host,
    // which binds a reference to it.
    Runtime rt;
    StepHost host{rt};
    std::shared_ptr<MemorySink> log = std::make_shared<MemorySink>();
    std::string err;
    // These point at objects the runtime's scene holds; nothing here deletes them.
    SceneObject* screen = nullptr;
    SceneObject* popup = nullptr;
    SceneObject* btnLocked = nullptr;
    SceneObject* btnOpen = nullptr;
    SceneObject* target = nullptr;
    int lockedClicks = 0;
    int openClicks = 0;
};

TEST(ScriptRunnerTest, TouchesOnWhatIsNotShownFailTheLineAndPressNothing) {
    struct Case {
        const char* name;
        const char* line;
        // Looked for anywhere in the error, so a case may give the whole reason or just the part
        // that matters to it.
        const char* why;
        std::function<void(MiniHome&)> setUp;
    };
    const auto none = [](MiniHome&) {};
    const Case cases[] = {
        {"a hidden widget", "tap Screen/btnOpen", "'Screen/btnOpen' is hidden", none},
        {"pressed", "press Screen/btnOpen", "'Screen/btnOpen' is hidden", none},
        {"held", "hold Screen/btnOpen 0.5", "'Screen/btnOpen' is hidden", none},
        {"dragged from", "drag-from Screen/btnOpen 0 -300 0.2", "'Screen/btnOpen' is hidden", none},
        {"a widget under a hidden parent", "tap Screen/row/btnInRow", "'Screen/row/btnInRow' is hidden", none},
        {"its panel transparent", "tap Popup/btnOk", "'Popup/btnOk' is not shown: its panel 'Popup' is not shown",
         none},
        {"its panel half faded in", "tap Popup/btnOk", "its panel 'Popup' is not shown",
         [](MiniHome& t) { t.popup->GetComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"its panel letting touches through", "tap Popup/btnOk", "its panel 'Popup' is not shown",
         [](MiniHome& t) {
             // Made fully opaque first, so that blocksRaycasts is left as the one reason to refuse
             // the tap.
             t.popup->GetComponent<CanvasGroup>()->SetAlpha(1.0f);
             t.popup->GetComponent<CanvasGroup>()->blocksRaycasts = false;
         }},
        {"its panel inactive", "press Popup/btnOk", "its panel 'Popup' is not shown",
         [](MiniHome& t) {
             // Opaque again, so the inactive panel is what the error has to come from and not the
             // alpha of 0 set by the constructor.
             t.popup->GetComponent<CanvasGroup>()->SetAlpha(1.0f);
             t.popup->SetActive(false);
         }},
        {"a widget off the screen", "tap Screen/btnAway",
         "'Screen/btnAway' is outside the screen: its centre is at (2500, 540) in reference pixels", none},
        {"a world object inactive", "tap Target", "'Target' is hidden",
         [](MiniHome& t) { t.target->SetActive(false); }},
        {"a world object faded out", "hold Target 0.2", "'Target' is hidden",
         [](MiniHome& t) { t.target->AddComponent<CanvasGroup>().SetAlpha(0.0f); }},
        {"a world object beside the view", "drag-from Target 10 10 0.1", "'Target' is outside the screen",
         [](MiniHome& t) {
             // 100 units to the side at a depth of 10 is about 84 degrees off the camera's axis.
             t.target->transform().SetPosition({100, 0, 0});
         }},
        {"a world object behind the camera", "tap Target",
         "'Target' is outside the screen: it is behind the main camera",
         [](MiniHome& t) {
             // Ten units behind the camera, which stands at z -10, and right on its axis. Dividing
             // by depth alone would put such a point in the middle of the screen, so being behind
             // has to be noticed separately.
             t.target->transform().SetPosition({0, 0, -20});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, since setUp changes alphas, active flags and positions that
        // would otherwise carry over into the next one.
        MiniHome home;
        c.setUp(home);
        EXPECT_EQ(home.Run(std::string("frames 1\n") + c.line + "\nexpect-visible Screen\n"), 1);
        // rfind with a start position of 0 can match at index 0 and nowhere else, which makes this
        // a test that the error begins with the file, the line number and the line as written.
        EXPECT_EQ(home.err.rfind(std::string("s.txt:2: ") + c.line + ": ", 0), 0u) << home.err;
        EXPECT_NE(home.err.find(c.why), std::string::npos) << home.err;
        EXPECT_EQ(home.host.presses, 0) << "nothing under the target was pressed";
        // btnLocked lies exactly where btnOpen and btnOk are, so a touch sent to the place without
        // checking what is shown there would be counted here.
        EXPECT_EQ(home.lockedClicks, 0);
    }
}

TEST(ScriptRunnerTest, ShownTargetsAreTouchedAndRawCoordinatesAlwaysAct) {
    MiniHome home;
    // tapxy and drag press wherever they are told, whatever is shown there.
    EXPECT_EQ(home.Run("tap Screen/btnLocked\n"
                       "tapxy 960 540\n"
                       "drag 960 540 962 541 0.1\n"
                       "tap Target\n"
                       "drag-from Target 100 0 0.1\n"
                       "press Screen/btnLocked\n"
                       "release\n"),
              0)
        << home.err;
    // One click each from the tap, the tapxy, the drag and the press with its release. The drag
    // moves just 2 by 1 pixels and still counts as a click; the two touches on Target add none.
    EXPECT_EQ(home.lockedClicks, 4);
    // The pointer goes down once for each line but `release`: tap, tapxy, drag, tap Target,
    // drag-from and press make 6.
    EXPECT_EQ(home.host.presses, 6);

    // Once the mode is open the open button is shown over the locked one and takes the tap.
    home.btnOpen->SetActive(true);
    EXPECT_EQ(home.Run("tap Screen/btnOpen\n"), 0) << home.err;
    EXPECT_EQ(home.openClicks, 1);
    // Still 4 from the first script: the tap reached the upper button and did not pass through to
    // the one below.
    EXPECT_EQ(home.lockedClicks, 4);
}

TEST(ScriptRunnerTest, AScriptTheGameQuitsBeforeItsEndFailsAtTheLineItStopped) {
    struct Case {
        const char* name;
        int quitAfterStep;  // step 1 is the game's first frame, before the first line
        const char* signal;
        const char* script;
        int exitCode;
        const char* error;
    };
    // Step numbers decide where the quit falls. Step 1 comes before the script, so `frames 3`
    // takes steps 2, 3 and 4; a quit at step 4 lets that line finish and is reported against the
    // next one as "before this line". With no next line nothing was cut short, and the exit code
    // is 0. In the last case the line after `quit` would fail if it were run.
    const Case cases[] = {
        {"quit by itself while waiting", 30, "", "frames 2\nwait 10\nexpect-visible Screen\n", 1,
         "s.txt:2: wait 10: the script stopped here: the game quit by itself"},
        {"interrupted while waiting", 30, "SIGINT", "frames 2\nwait 10\n", 1,
         "s.txt:2: wait 10: the script stopped here: interrupted by SIGINT"},
        {"interrupted while awaiting", 10, "SIGTERM", "await Nothing 5\n", 1,
         "s.txt:1: await Nothing 5: the script stopped here: interrupted by SIGTERM"},
        {"interrupted while holding", 10, "SIGINT", "hold Screen/btnLocked 5\n", 1,
         "s.txt:1: hold Screen/btnLocked 5: the script stopped here: interrupted by SIGINT"},
        {"quit between two lines", 4, "", "frames 3\nexpect-visible Screen\nframes 1\n", 1,
         "s.txt:2: expect-visible Screen: the script stopped before this line: the game quit by itself"},
        {"quit before the first line", 1, "", "expect-visible Screen\n", 1,
         "s.txt:1: expect-visible Screen: the script stopped before this line: the game quit by itself"},
        {"quit as the last line ends", 4, "", "frames 3\n", 0, ""},
        {"the script's own quit", -1, "", "frames 1\nquit\nexpect-visible Nothing\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiniHome home;
        home.host.quitAfterStep = c.quitAfterStep;
        home.host.signal = c.signal;
        EXPECT_EQ(home.Run(c.script), c.exitCode);
        EXPECT_EQ(home.err, c.error);
    }
}

TEST(ScriptRunnerTest, ExpectPrefComparesByTheStoredType) {
    // The order of these locals matters, as they are destroyed in reverse: `home`, whose runtime
    // is given a pointer to the store, goes before the store, and the store before its writer and
    // directory.
    const testsupport::TempDir dir;
    FileWriter writer;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.path(), writer);
    ASSERT_TRUE(opened.store) << opened.error;
    PreferenceStore& prefs = *opened.store;
    MiniHome home;
    home.rt.SetPrefs(&prefs);
    // Floats are set directly because the set-pref command has no way to store one: it would keep
    // 1.5 as a string.
    prefs.SetFloat("one", 1.0f);
    // 0.1f is roughly 0.1000000015, so comparing it with the script's 0.1 in double precision
    // would fail; the two agree once both are floats.
    prefs.SetFloat("tenth", 0.1f);
    // Also set directly, since `set-pref text7 7` would store an integer.
    prefs.SetString("text7", "7");

    struct Case {
        const char* script;
        const char* error;  // empty: the script passes
    };
    // The cases share one store and run in order, so a key such as `n` or `zero` holds its value
    // until a later script sets it again. The float and text7 cases rely on the values set above.
    const Case cases[] = {
        // What set-pref stores, expect-pref reads back as written.
        {"set-pref zero 007\nexpect-pref zero 007\n", ""},
        {"set-pref n 7\nexpect-pref n 7\n", ""},
        {"set-pref n -12\nexpect-pref n -12\n", ""},
        {"set-pref big 2147483648\nexpect-pref big 2147483648\n", ""},
        {"set-pref s a b  c\nexpect-pref s a b  c\n", ""},
        // Numbers compare as numbers, a float at its own precision.
        {"set-pref n 7\nexpect-pref n 7.0\n", ""},
        {"expect-pref one 1\n", ""},
        {"expect-pref one 1.0\n", ""},
        {"expect-pref tenth 0.1\n", ""},
        {"expect-pref one 1.5\n", "s.txt:1: expect-pref one 1.5: expected '1.5', saw 1 (a float)"},
        {"expect-pref one one\n", "s.txt:1: expect-pref one one: expected 'one', saw 1 (a float)"},
        {"set-pref n 7\nexpect-pref n 8\n", "s.txt:2: expect-pref n 8: expected '8', saw 7 (an integer)"},
        // Strings compare exactly: "007" stays a string, unlike 7.
        {"set-pref zero 007\nexpect-pref zero 7\n", "s.txt:2: expect-pref zero 7: expected '7', saw '007'"},
        {"expect-pref text7 7.0\n", "s.txt:1: expect-pref text7 7.0: expected '7.0', saw '7'"},
        {"expect-no-pref one\n", "s.txt:1: expect-no-pref one: expected no 'one', saw 1 (a float)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The exit code follows from the expected error, so a case cannot ask for a message and a
        // pass at once.
        EXPECT_EQ(home.Run(c.script), c.error[0] == '\0' ? 0 : 1);
        EXPECT_EQ(home.err, c.error);
    }

    // set-pref stores an integer only for a plain 32-bit integer; anything else is a string.
    EXPECT_EQ(home.Run("set-pref a 0\nset-pref b -2147483648\nset-pref c +7\nset-pref d -0\nset-pref e 1.5\n"
                       "set-pref f 2147483648\nset-pref g 07\n"),
              0)
        << home.err;
    const OrderedJson stored = prefs.ToJson();
    // The JSON groups keys by stored type, so finding a key under "int" or "string" shows which
    // type set-pref chose.
    EXPECT_EQ(stored.at("int").at("a"), 0);
    // The lowest 32-bit value. The literal is 2147483648 with a minus applied to it, and that
    // number is too large for a 32-bit int, hence the LL.
    EXPECT_EQ(stored.at("int").at("b"), -2147483648LL);
    // As integers "+7", "-0" and "07" would read back as 7, 0 and 7, losing the way they were
    // written. 1.5 is not whole, and 2147483648 is one past the largest 32-bit integer.
    for (const char* key : {"c", "d", "e", "f", "g"}) {
        EXPECT_TRUE(stored.at("string").contains(key)) << key;
    }
}

}  // namespace
