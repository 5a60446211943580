// The timeline of each script command, path lookup and the checks.
#include "app/ScriptRunner.h"

#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <fstream>
#include <optional>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/JsonRecord.h"
#include "engine/Panel.h"
#include "engine/PreferenceStore.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ScrollList.h"
#include "engine/Text.h"
#include "engine/UiSpace.h"
#include "engine/UiSystem.h"

namespace app {

using engine::SceneObject;
using engine::Transform;
using engine::Vector2;

namespace {

// Length of one 60 Hz step in seconds. Only the count of drag moves is derived from it; waits and
// holds follow the runtime's wall clock instead.
constexpr double kStep = 1.0 / 60.0;

// Whole steps in `seconds` of clock time, rounded to the nearest step.
int StepsIn(double seconds) { return static_cast<int>(std::llround(seconds / kStep)); }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Breadth-first among the descendants of `from` (or the whole scene), preferring an object
// active in the hierarchy; objects idle in a pool are never found.
SceneObject* FindBelow(engine::Scene& scene, Transform* from, const std::string& name) {
    // Taking from the front and adding at the back visits the tree level by level, so a match near
    // the top is met before a deeper one of the same name.
    std::deque<Transform*> open;
    if (from == nullptr) {
        for (SceneObject* root : scene.Roots()) {
            open.push_back(&root->transform());
        }
    } else {
        // The search starts at the children, so `from` itself never matches: in "Row/Row" the
        // second name has to be found below the first.
        for (Transform* child : from->Children()) {
            open.push_back(child);
        }
    }
    SceneObject* inactive = nullptr;
    while (!open.empty()) {
        Transform* t = open.front();
        open.pop_front();
        SceneObject& o = t->object();
        // The children are not queued either, so everything under an idle or dying object is out
        // of reach as well.
        if (o.IsPooledIdle() || o.IsPendingDestroy()) {
            continue;
        }
        // An active match ends the search at once, while an inactive one is only remembered. An
        // inactive "Ok" one level down therefore loses to an active "Ok" three levels down.
        if (o.Name() == name) {
            if (o.ActiveInHierarchy()) {
                return &o;
            }
            if (inactive == nullptr) {
                inactive = &o;
            }
        }
        for (Transform* child : t->Children()) {
            open.push_back(child);
        }
    }
    // Handing back the first inactive match lets callers tell an object that exists but is off
    // from one that is not there at all, which gives null.
    return inactive;
}

// Walks up the parents and puts each name in front, giving every level from the root. A script's
// path may skip levels, so the two can differ for the same object.
std::string FullPath(const SceneObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.transform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->object().Name() + "/" + path;
    }
    return path;
}

// A number as a script writes one; a leading '+' is allowed.
std::optional<double> ParseNumber(std::string_view text) {
    // std::from_chars takes a minus but no plus, so one leading plus is dropped before parsing.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing has to use up the whole text, or "5s" would pass as 5. The finite check is needed
    // because from_chars also accepts "inf" and "nan".
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// VALUE as `set-pref` stores an integer: a 32-bit integer written the plain way, with no sign
// but a minus and no leading zero. "007" or "+7" is kept as the string it was written as, so that
// what a script stores reads back the same.
std::optional<std::int32_t> PlainInteger(std::string_view text) {
    // The last test below deals with zeros: "0" passes since digits and text are equally long,
    // "007" fails for having more than one digit, and "-0" fails because the minus makes the text
    // longer than its digits.
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (digits.front() == '0' && (digits.size() > 1 || digits.size() != text.size()))) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    // Parses the text with its sign, so -2147483648 still fits while 2147483648 is refused.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;  // out of the 32-bit range
    }
    return value;
}

// std::to_chars gives the shortest text that reads back as the same float, so 0.1f shows as "0.1"
// and not with the extra digits of its double value.
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), ptr) : std::to_string(value);
}

// A stored preference as a message shows it, with its type.
struct StoredPref {
    enum class Kind { Int, Float, String } kind = Kind::String;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    [[nodiscard]] std::string Describe() const {
        switch (kind) {
            case Kind::Int:
                return std::to_string(intValue) + " (an integer)";
            case Kind::Float:
                return FloatText(floatValue) + " (a float)";
            case Kind::String:
                break;
        }
        return Quote(stringValue);
    }

    // Integers and floats compare as numbers (a float at its own precision), strings exactly.
    [[nodiscard]] bool Matches(const std::string& expected) const {
        if (kind == Kind::String) {
            return stringValue == expected;
        }
        const std::optional<double> number = ParseNumber(expected);
        if (!number) {
            return false;
        }
        // Each 32-bit integer is exact as a double, so a stored 3 matches "3" and "3.0" but not
        // "3.5". For floats the expected number is narrowed first: 0.1 as a double differs from
        // 0.1f, and "0.1" would otherwise never match.
        return kind == Kind::Int ? *number == static_cast<double>(intValue) : static_cast<float>(*number) == floatValue;
    }
};

// Finds the type by looking for the key in the `int` and `float` tables of the store's JSON, both
// of which must be there. A key in neither is read as a string, even if it does not exist, so
// callers check HasKey first.
StoredPref ReadPref(const engine::PreferenceStore& prefs, const std::string& key) {
    const engine::OrderedJson all = prefs.ToJson();
    StoredPref pref;
    if (all["int"].contains(key)) {
        pref.kind = StoredPref::Kind::Int;
        pref.intValue = prefs.GetInt(key);
    } else if (all["float"].contains(key)) {
        pref.kind = StoredPref::Kind::Float;
        pref.floatValue = prefs.GetFloat(key);
    } else {
        pref.stringValue = prefs.GetString(key);
    }
    return pref;
}

}  // namespace

// The runtime and the host are held by reference and must outlive the runner; the log sink is
// shared.
ScriptRunner::ScriptRunner(engine::Runtime& runtime, ScriptHost& host, std::shared_ptr<engine::MemorySink> log)
    : runtime_(runtime), host_(host), log_(std::move(log)) {}

// Stops at the first command that fails or is cut short, and puts file, line and command text
// before the reason, as in "a.txt:3: tap Play: 'Play' is hidden". Nothing resets `quit_`,
// `cutShort_` or the held pointer, so state from one run carries over into another on the same
// runner.
int ScriptRunner::Run(const std::vector<ScriptCommand>& commands, const std::string& fileName, std::string& err) {
    // A script starts once the game is up: its first frame, where the managers start and the
    // panels take their opening state, has run.
    StepOnce();
    for (const ScriptCommand& c : commands) {
        const std::string where = fileName + ":" + std::to_string(c.line) + ": " + c.text + ": ";
        // The game quitting on its own or on a signal is no success: the rest was never checked.
        if (runtime_.QuitRequested()) {
            err = where + "the script stopped before this line: " + WhyStopped();
            return 1;
        }
        std::string error;
        const bool ok = Execute(c, error);
        // Tested before `ok`, since a command that ran out of steps may return either value: a
        // wait returns true, and an await returns false with a timeout message that would hide the
        // real cause.
        if (cutShort_) {
            err = where + "the script stopped here: " + WhyStopped();
            return 1;
        }
        if (!ok) {
            err = where + error;
            return 1;
        }
        // Leaving here keeps the script's own `quit` from being reported as a failure by the quit
        // test at the top of the loop. Lines after it are not run.
        if (quit_) {
            break;
        }
    }
    return 0;
}

bool ScriptRunner::StepOnce() {
    // The flag is set only when a further step is wanted. A command whose last step makes the game
    // quit still counts as done, and Run reports the quit at the next line, if there is one.
    if (runtime_.QuitRequested()) {
        cutShort_ = true;
        return false;
    }
    host_.Step();
    return true;
}

std::string ScriptRunner::WhyStopped() {
    const std::string signal = host_.StopSignal();
    return signal.empty() ? "the game quit by itself" : "interrupted by " + signal;
}

// Each name is looked up at any depth below the object found for the name before it, so "Shop/Buy"
// need not list the levels between. There is no going back: if the chosen Shop has no Buy, another
// Shop is not tried.
SceneObject* ScriptRunner::Resolve(const std::string& path, std::string& error) const {
    Transform* current = nullptr;
    std::size_t start = 0;
    SceneObject* found = nullptr;
    // Using <= gives the empty name after a trailing slash its own turn, so "Shop/" is refused as
    // a bad path, and so is an empty path.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty()) {
            error = "bad path " + Quote(path);
            return nullptr;
        }
        found = FindBelow(runtime_.scene(), current, name);
        if (found == nullptr) {
            error = "no object " + Quote(name) +
                    (current != nullptr ? " under " + Quote(FullPath(current->object())) : "") + " (path " +
                    Quote(path) + ")";
            return nullptr;
        }
        current = &found->transform();
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return found;
}

Vector2 ScriptRunner::ReferenceToScreen(Vector2 reference) const {
    return engine::UiSpace(runtime_.ScreenSize()).ReferenceToScreen(reference);
}

// Turns a path into a screen point in stages: find the object, check that it is shown, scroll it
// into view if it sits in a list, then check the point against the screen. The scrolling changes
// the game's state even if a later check fails.
bool ScriptRunner::PointFor(const std::string& path, Vector2& screen, std::string& error) {
    SceneObject* object = Resolve(path, error);
    if (object == nullptr) {
        return false;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    const auto* collider = object->GetComponent<engine::BoxCollider>();
    if (rect == nullptr && collider == nullptr) {
        error = Quote(path) + " is neither a widget nor an object with a collider";
        return false;
    }
    // Only what the player can see can be touched: a touch at the place of a hidden widget
    // would press whatever lies there instead, and the script would go on as if it had worked.
    const engine::UiSystem& ui = runtime_.ui();
    // Asked before the object's own visibility so that the message can name the panel that is
    // closed, not just say the target is hidden.
    if (const engine::Panel* panel = ui.PanelOf(*object); panel != nullptr && !ui.IsPanelShown(*panel)) {
        error = Quote(path) + " is not shown: its panel " + Quote(FullPath(panel->object())) + " is not shown";
        return false;
    }
    if (!ui.IsShown(*object)) {
        error = Quote(path) + " is hidden";
        return false;
    }
    if (rect != nullptr) {
        // A row of a scrolling list is first brought into view, as a finger would scroll to it.
        for (Transform* t = object->transform().Parent(); t != nullptr; t = t->Parent()) {
            // Only the nearest enclosing list is scrolled; the search up the parents ends there.
            if (auto* list = t->object().GetComponent<engine::ScrollList>()) {
                list->ScrollIntoView(*rect);
                break;
            }
        }
        // Read after the scrolling, so the centre is taken from where the row now lies.
        screen = ReferenceToScreen(ui.ReferenceRectOf(*object).Center());
    } else {
        engine::Camera* camera = runtime_.MainCamera();
        if (camera == nullptr) {
            error = Quote(path) + " is a world object, but there is no main camera";
            return false;
        }
        const engine::Vector3 p = camera->WorldToScreenPoint(collider->WorldCenter());
        // A point behind the camera can still project to x and y inside the screen, which the
        // bounds check below would let through.
        if (p.z <= 0.0f) {
            error = Quote(path) + " is outside the screen: it is behind the main camera";
            return false;
        }
        screen = {p.x, p.y};
    }
    const Vector2 size = runtime_.ScreenSize();
    if (screen.x < 0.0f || screen.y < 0.0f || screen.x > size.x || screen.y > size.y) {
        // Converted back so that the message uses the same units as the coordinates given to
        // `tapxy` and `drag`.
        const Vector2 at = engine::UiSpace(size).ScreenToReference(screen);
        error = Quote(path) + " is outside the screen: its centre is at (" + std::to_string(std::lround(at.x)) + ", " +
                std::to_string(std::lround(at.y)) + ") in reference pixels";
        return false;
    }
    return true;
}

// Steps until the wall clock has moved on by `seconds`; zero runs no step. The 1e-9 absorbs
// rounding in the clock: with steps of 1/60 s, half a second ends after 30 of them even if their
// sum falls a hair short of 0.5.
void ScriptRunner::StepFor(double seconds) {
    const double end = runtime_.wallClock().Seconds() + seconds - 1e-9;
    while (runtime_.wallClock().Seconds() < end) {
        if (!StepOnce()) {
            break;
        }
    }
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& error) {
    engine::Input& input = runtime_.input();
    // Indexed below without a size check, so a command must carry all the numbers its op takes, up
    // to five for `drag`.
    const auto& n = c.numbers;
    switch (c.op) {
        case ScriptOp::Wait:
            StepFor(n[0]);
            return true;
        case ScriptOp::Frames:
            for (int i = 0; i < static_cast<int>(n[0]); ++i) {
                if (!StepOnce()) {
                    break;
                }
            }
            return true;
        case ScriptOp::Await: {
            const double end = runtime_.wallClock().Seconds() + n[0];
            // Looks before it steps, so an object already shown passes without a step, and a limit
            // of 0 still gets one look. The deadline is tested after the look, so the state left
            // by the last step counts too.
            for (;;) {
                // An object that does not exist yet is an ordinary state while waiting, so the
                // lookup's reason is dropped.
                std::string ignored;
                if (SceneObject* o = Resolve(c.path, ignored); o != nullptr && runtime_.ui().IsShown(*o)) {
                    return true;
                }
                if (runtime_.wallClock().Seconds() >= end - 1e-9 || !StepOnce()) {
                    break;
                }
            }
            error = Quote(c.path) + " was not shown within " + engine::DumpJson(n[0]) + " s";
            return false;
        }
        case ScriptOp::Tap:
        case ScriptOp::Press:
        case ScriptOp::Hold: {
            Vector2 p;
            // Resolved before anything is queued, so a failed lookup leaves the input untouched.
            if (!PointFor(c.path, p, error)) {
                return false;
            }
            input.QueuePointerDown(p);
            pointerHeld_ = true;
            pointer_ = p;
            // The step between down and up lets the game see the pointer down before it is lifted.
            // For `hold` it comes on top of the given seconds.
            StepOnce();
            // Leaves the pointer down, with `pointerHeld_` and `pointer_` kept so that a later
            // `release` lifts it at the same point.
            if (c.op == ScriptOp::Press) {
                return true;
            }
            if (c.op == ScriptOp::Hold) {
                StepFor(n[0]);
            }
            input.QueuePointerUp(p);
            pointerHeld_ = false;
            StepOnce();
            return true;
        }
        case ScriptOp::Release:
            // A `tap` or `hold` run after a `press` clears the flag as well, so a `release`
            // following it fails here.
            if (!pointerHeld_) {
                error = "the pointer is not down";
                return false;
            }
            input.QueuePointerUp(pointer_);
            pointerHeld_ = false;
            StepOnce();
            return true;
        case ScriptOp::TapXY: {
            // No object is looked up and no visibility is checked: the touch goes to whatever lies
            // at that point.
            const Vector2 p = ReferenceToScreen({static_cast<float>(n[0]), static_cast<float>(n[1])});
            input.QueuePointerDown(p);
            StepOnce();
            input.QueuePointerUp(p);
            StepOnce();
            return true;
        }
        case ScriptOp::Drag:
        case ScriptOp::DragFrom: {
            Vector2 from;
            Vector2 to;
            double seconds = 0.0;
            if (c.op == ScriptOp::Drag) {
                from = ReferenceToScreen({static_cast<float>(n[0]), static_cast<float>(n[1])});
                to = ReferenceToScreen({static_cast<float>(n[2]), static_cast<float>(n[3])});
                seconds = n[4];
            } else {
                if (!PointFor(c.path, from, error)) {
                    return false;
                }
                // DX and DY are a distance in reference pixels, so only the scale applies: at a
                // scale of 0.5, a DX of 100 moves 50 screen pixels.
                const float scale = engine::UiSpace(runtime_.ScreenSize()).Scale();
                to = from + Vector2{static_cast<float>(n[0]), static_cast<float>(n[1])} * scale;
                seconds = n[2];
            }
            input.QueuePointerDown(from);
            StepOnce();
            // One move per 60 Hz step: 0.5 s gives 30. A duration that rounds to 0 still gets one
            // move, which also keeps the division below from dividing by zero.
            const int steps = std::max(1, StepsIn(seconds));
            // Counting from 1 makes the last fraction exactly 1, so the pointer reaches `to`
            // before it is lifted; four steps give 0.25, 0.5, 0.75 and 1.
            for (int i = 1; i <= steps; ++i) {
                input.QueuePointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
                StepOnce();
            }
            input.QueuePointerUp(to);
            StepOnce();
            return true;
        }
        case ScriptOp::Key:
            input.QueueKeyDown(c.path);
            StepOnce();
            input.QueueKeyUp(c.path);
            StepOnce();
            return true;
        case ScriptOp::Pause:
            // StepFor returns normally even when the game quits midway, so each push is matched by
            // its pop.
            runtime_.PushBackground();
            StepFor(n[0]);
            runtime_.PopBackground();
            return true;
        case ScriptOp::Network:
            host_.SetNetwork(c.flag);
            return true;
        case ScriptOp::ExpectVisible:
        case ScriptOp::ExpectHidden: {
            // `expect-hidden` also needs the object to exist; a misspelt path fails instead of
            // passing as hidden.
            SceneObject* o = Resolve(c.path, error);
            if (o == nullptr) {
                return false;
            }
            const bool shown = runtime_.ui().IsShown(*o);
            if (shown != (c.op == ScriptOp::ExpectVisible)) {
                error = std::string("expected it ") + (shown ? "hidden" : "shown") + ", but it is " +
                        (shown ? "shown" : "hidden");
                return false;
            }
            return true;
        }
        case ScriptOp::ExpectText: {
            SceneObject* o = Resolve(c.path, error);
            if (o == nullptr) {
                return false;
            }
            const auto* text = o->GetComponent<engine::Text>();
            if (text == nullptr) {
                error = Quote(c.path) + " has no text";
                return false;
            }
            // The whole string must match exactly. Visibility is not checked, so the text of a
            // hidden object can be tested too.
            if (text->text != c.rest) {
                error = "expected " + Quote(c.rest) + ", saw " + Quote(text->text);
                return false;
            }
            return true;
        }
        case ScriptOp::ExpectPref:
        case ScriptOp::ExpectNoPref: {
            engine::PreferenceStore* prefs = runtime_.prefs();
            if (prefs == nullptr) {
                error = "there is no preference store";
                return false;
            }
            if (c.op == ScriptOp::ExpectNoPref) {
                if (prefs->HasKey(c.path)) {
                    error = "expected no " + Quote(c.path) + ", saw " + ReadPref(*prefs, c.path).Describe();
                    return false;
                }
                return true;
            }
            // Needed before ReadPref, which would present an absent key as a string.
            if (!prefs->HasKey(c.path)) {
                error = "expected " + Quote(c.rest) + ", but there is no such preference";
                return false;
            }
            if (const StoredPref stored = ReadPref(*prefs, c.path); !stored.Matches(c.rest)) {
                error = "expected " + Quote(c.rest) + ", saw " + stored.Describe();
                return false;
            }
            return true;
        }
        case ScriptOp::ExpectLog:
            if (!log_->Contains(c.rest)) {
                error = "no log line so far contains " + Quote(c.rest);
                return false;
            }
            return true;
        case ScriptOp::ExpectEvent: {
            for (const std::string& name : host_.EventNames()) {
                if (name == c.path) {
                    return true;
                }
            }
            error = "no event " + Quote(c.path) + " so far";
            return false;
        }
        case ScriptOp::SetPref: {
            engine::PreferenceStore* prefs = runtime_.prefs();
            if (prefs == nullptr) {
                error = "there is no preference store";
                return false;
            }
            // "42" and "-3" are stored as integers; "4.5" and "007" become strings, which
            // `expect-pref` then compares character by character. This command never stores a
            // float.
            if (const std::optional<std::int32_t> value = PlainInteger(c.rest)) {
                prefs->SetInt(c.path, *value);
            } else {
                prefs->SetString(c.path, c.rest);
            }
            prefs->Save();
            return true;
        }
        case ScriptOp::Screenshot:
            return host_.Screenshot(c.rest, error);
        case ScriptOp::Dump:
            return Dump(c.rest, error);
        case ScriptOp::Quit:
            // Tells Run that this quit was asked for by the script, so it ends with success.
            quit_ = true;
            runtime_.Quit();
            return true;
    }
    return true;
}

// Collects the current state without running a step and writes it as one indented JSON object,
// replacing the file if it exists.
bool ScriptRunner::Dump(const std::string& file, std::string& error) {
    engine::OrderedJson dump = engine::OrderedJson::object();
    dump["time"] = runtime_.time().unscaledTime;
    engine::OrderedJson panels = engine::OrderedJson::array();
    for (const engine::Panel* panel : runtime_.ui().PanelsInDrawOrder()) {
        if (panel->layer != engine::UiLayer::Platform && runtime_.ui().IsPanelShown(*panel)) {
            panels.push_back(panel->object().Name());
        }
    }
    dump["panels"] = panels;
    dump["cards"] = host_.ShownCards();
    // Every text active in the hierarchy, in scene order; the first of two equal paths wins.
    engine::OrderedJson texts = engine::OrderedJson::object();
    std::vector<const Transform*> open;
    const std::vector<SceneObject*> roots = runtime_.scene().Roots();
    // The open list is a stack, so roots and children are pushed last to first. With children A
    // and B, B goes in first and A comes out first, followed by all below A before B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        open.push_back(&(*it)->transform());
    }
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        const SceneObject& o = t->object();
        // Skipping here leaves out the whole subtree, as its children are never pushed.
        if (!o.ActiveInHierarchy() || o.IsPooledIdle()) {
            continue;
        }
        if (const auto* text = o.GetComponent<engine::Text>()) {
            const std::string path = FullPath(o);
            if (!texts.contains(path)) {
                texts[path] = text->text;
            }
        }
        for (auto child = t->Children().rbegin(); child != t->Children().rend(); ++child) {
            open.push_back(*child);
        }
    }
    dump["texts"] = texts;
    // Without a store an empty object is written, so the key is present in every dump.
    dump["prefs"] = runtime_.prefs() != nullptr ? runtime_.prefs()->ToJson() : engine::OrderedJson::object();
    std::string parseError;
    // Event text that does not parse becomes an empty list and does not fail the dump.
    dump["events"] = engine::ParseJson(host_.EventsJson(), parseError).value_or(engine::OrderedJson::array());

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << dump.dump(2) << "\n";
    if (!out) {
        error = "cannot write " + Quote(file);
        return false;
    }
    return true;
}

}  // namespace app
