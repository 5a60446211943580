// The random player, its checks and its report.
#include "app/Monkey.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/Base64.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/FileWriter.h"
#include "engine/Graphic.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/Panel.h"
#include "engine/PointerHandler.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/UiSpace.h"
#include "engine/UiSystem.h"
#include "game/ads/AdAudit.h"
#include "game/core/DataCurrency.h"
#include "game/core/DataLevel.h"
#include "game/core/DataSaveUser.h"
#include "game/guns/GunBase.h"
#include "game/modes/range/PlayerShootingRangeController.h"

namespace app {

namespace {

// Plays the game with random touches, keys and waits drawn from one seeded generator and records
// what goes wrong. Run is the loop: it calls Act, or ActInBackground while the game is in the
// background, and at intervals ReachMenu and CheckStoredSections. Time passes through StepOnce,
// which also counts steps and ads and inspects the guns. Note keeps the recent actions, Fail
// stores them with the first failure, and play stops once there is one. Settle then gives open ad
// requests time to finish before the last audit.
constexpr double kStep = 1.0 / 60.0;
// How often, in virtual seconds, play stops to look for the way back to the menu.
constexpr double kMenuCheckInterval = 120.0;
// The most virtual seconds one look for the menu may take before it counts as lost.
constexpr double kMenuSearchSeconds = 90.0;
// Enough to show what led up to a failure without keeping the whole of a long play.
constexpr std::size_t kTrailLength = 40;
// Full-screen cards, whose appearance is an ad shown (the consent and rating cards are not ads).
constexpr const char* kAdCards[] = {"TestInterstitial", "TestRewarded", "TestAppOpen"};
// Buttons that usually lead back, tried first when the back key changes nothing.
constexpr const char* kWayBackWords[] = {"Close", "Back", "Home", "Ok", "Exit", "No", "Later", "Getit"};

// Joins the names from the root down with slashes, as in "Canvas/Panel/btnShoot". The path is also
// the key for touch counts and tried buttons, so two objects with the same path share one entry.
std::string FullPath(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.transform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->object().Name() + "/" + path;
    }
    return path;
}

// A touch on `object` reaches something that reacts: the object or one of its parents takes
// pointer events.
bool TakesTouches(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o != nullptr;
         o = o->transform().Parent() != nullptr ? &o->transform().Parent()->object() : nullptr) {
        for (const auto& component : o->Components()) {
            if (dynamic_cast<const engine::PointerClickReceiver*>(component.get()) != nullptr ||
                dynamic_cast<const engine::PointerDownReceiver*>(component.get()) != nullptr) {
                return true;
            }
        }
    }
    return false;
}

std::string Seconds(double seconds) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << seconds << " s";
    return text.str();
}

// A stored section as DataManager reads it: Base64 of a record's compact JSON.
template <typename Record>
std::string SectionProblem(const std::string& key, const std::string& stored) {
    // Decoding and reading are tried one after the other, so the sentence tells which of the two
    // layers is damaged.
    const std::optional<std::string> bytes = engine::Base64Decode(stored);
    if (!bytes) {
        return key + " is not Base64";
    }
    const engine::RecordResult<Record> record = engine::ReadRecord<Record>(*bytes);
    return record.Ok() ? std::string() : key + " does not read: " + record.error;
}

// What is wrong with the profile sections a store holds, or empty.
std::string SectionsProblem(const engine::PreferenceStore& prefs) {
    // These keys are looked at first, because one of them is a problem even when the section under
    // the plain name reads well.
    for (const char* kept : {"DataUser.corrupt", "DataLevel.corrupt", "DataCurrency.corrupt"}) {
        if (prefs.HasKey(kept)) {
            return std::string("a section was found unreadable during play and kept as ") + kept;
        }
    }
    std::string problem;
    // A section that is not stored is no problem here. Each later check first asks whether problem
    // is still empty, so the first bad section is the one reported.
    if (prefs.HasKey("DataUser")) {
        problem = SectionProblem<DataSaveUser>("DataUser", prefs.GetString("DataUser"));
    }
    if (problem.empty() && prefs.HasKey("DataLevel")) {
        problem = SectionProblem<LevelSave>("DataLevel", prefs.GetString("DataLevel"));
    }
    if (problem.empty() && prefs.HasKey("DataCurrency")) {
        problem = SectionProblem<CurrencySave>("DataCurrency", prefs.GetString("DataCurrency"));
    }
    return problem;
}

}  // namespace

void MonkeyReport::Print(std::ostream& out) const {
    out << "monkey: seed " << seed << ", " << Seconds(playedSeconds) << " of virtual time played (asked "
        << Seconds(seconds) << "), " << actions << " actions, " << steps << " steps\n";
    out << "  screens visited (" << screensVisited.size() << "):";
    for (const std::string& name : screensVisited) {
        out << " " << name;
    }
    out << "\n  shots fired: " << shotsFired << "\n  of them on the range: " << rangeShots
        << "\n  ads shown: " << adsShown << "\n  rewards granted: " << rewardsGranted << "\n  ad requests:";
    for (const auto& [kind, count] : requests) {
        out << " " << kind << " " << count;
    }
    out << "\n  ad fill: " << lowestFill << " to " << highestFill << "\n  menu reached: " << menuChecks
        << " checks\n  profile loads again: " << (profileLoadsAgain ? "yes" : "no") << "\n";
    if (Passed()) {
        out << "  result: passed\n";
        return;
    }
    for (const std::string& failure : failures) {
        out << "  FAILED: " << failure << "\n";
    }
    // The trail was copied at the first failure, so these actions led up to that one and not to
    // the failures listed after it.
    out << "  the last actions before it:\n";
    for (const std::string& action : trail) {
        out << "    " << action << "\n";
    }
}

// The generator takes its seed here and nowhere else. Each draw moves the same generator on, so
// adding, removing or reordering a single draw changes every choice after it for a given seed.
Monkey::Monkey(engine::Runtime& runtime, ScriptHost& host, std::function<void(double)> setAdFill, Options options)
    : runtime_(runtime),
      host_(host),
      setAdFill_(std::move(setAdFill)),
      options_(options),
      random_(options.seed),
      audit_(std::make_unique<AdAudit>()) {
    report_.seed = options.seed;
    report_.seconds = options.seconds;
}

// Defined here, where AdAudit is a complete type, as the unique_ptr needs in order to destroy it.
Monkey::~Monkey() = default;

double Monkey::Now() const { return runtime_.wallClock().Seconds(); }

double Monkey::Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

bool Monkey::Chance(double probability) { return Uniform(0.0, 1.0) < probability; }

engine::Vector2 Monkey::RandomPoint() {
    const engine::Vector2 size = runtime_.ScreenSize();
    // Braces are evaluated from left to right, so x takes the first draw and y the second. As
    // arguments of a plain function call their order would be left to the compiler, and one seed
    // could give different points.
    return {static_cast<float>(Uniform(0.0, size.x)), static_cast<float>(Uniform(0.0, size.y))};
}

void Monkey::Note(const std::string& action) {
    trail_.push_back(Seconds(Now() - start_) + ": " + action);
    engine::Log::Debug("monkey: " + trail_.back());
    // The new action goes in before the oldest is dropped, so the list holds at most kTrailLength
    // entries after each call.
    if (trail_.size() > kTrailLength) {
        trail_.pop_front();
    }
}

// Only the first failure copies the trail. Later ones are added to the list, but the actions shown
// stay those before the first.
void Monkey::Fail(const std::string& what) {
    if (report_.failures.empty()) {
        report_.trail.assign(trail_.begin(), trail_.end());
    }
    report_.failures.push_back("at " + Seconds(Now() - start_) + ": " + what);
}

// Play ends when the time is up, a failure is recorded or the game asks to quit. Each stage after
// the loop runs only while no failure is recorded, so a first failure is not buried under others
// that follow from it.
MonkeyReport Monkey::Run() {
    start_ = Now();
    if (options_.randomFill) {
        const double fill = Uniform(0.0, 1.0);
        setAdFill_(fill);
        report_.lowestFill = report_.highestFill = fill;
        Note("ad fill " + std::to_string(fill));
    } else {
        report_.lowestFill = 1.0;
        report_.highestFill = 0.0;
    }
    // One step before the first action, so that targets are looked up in a scene that has already
    // run.
    StepOnce();
    double nextMenuCheck = start_ + kMenuCheckInterval;
    const double end = start_ + options_.seconds;
    while (Now() < end && report_.failures.empty() && !runtime_.QuitRequested()) {
        // Looked at only between actions, so the network comes back at the first turn after
        // networkBackAt_ and not at that very moment.
        if (!networkUp_ && Now() >= networkBackAt_) {
            host_.SetNetwork(true);
            networkUp_ = true;
            Note("network on");
        }
        if (Now() >= nextMenuCheck) {
            // False means that a failure was recorded or the game asked to quit; both are dealt
            // with after the loop.
            if (!ReachMenu()) {
                break;
            }
            CheckStoredSections();
            // Counted from the end of the look, not from when it was due: with play starting at 0,
            // a look at 120 s that takes 10 s puts the next one at 250 s.
            nextMenuCheck = Now() + kMenuCheckInterval;
            continue;
        }
        if (runtime_.InBackground()) {
            ActInBackground();
        } else {
            Act();
        }
        ++report_.actions;
        // During play a request may still be waiting for its ad, so only one that ran too often is
        // a failure here.
        CheckAudit(false);
    }
    // Taken before Settle and the last look for the menu, so the time they use does not count as
    // play.
    report_.playedSeconds = Now() - start_;
    // A quit is a failure either way. The host's signal, if there is one, tells an interruption
    // from the game closing itself.
    if (runtime_.QuitRequested()) {
        const std::string signal = host_.StopSignal();
        Fail(signal.empty() ? "the game quit by itself" : "interrupted by " + signal);
    }
    if (report_.failures.empty()) {
        // The audit has to come after settling, since it now demands that requests have finished.
        Settle();
        CheckAudit(true);
    }
    if (report_.failures.empty()) {
        ReachMenu();
        CheckStoredSections();
    }
    // Counted once from the whole list at the end. A rewarded request adds one reward however many
    // times it ran; a surplus run is for CheckAudit to report.
    for (const AdAudit::Request& request : audit_->Requests()) {
        ++report_.requests[AdAudit::KindName(request.kind)];
        if (request.kind == AdAudit::Kind::Rewarded && request.runs > 0) {
            ++report_.rewardsGranted;
        }
    }
    return report_;
}

// Once a quit is requested no further step is taken, and the false lets StepFor leave its loop,
// which would otherwise wait for a clock that no longer moves.
bool Monkey::StepOnce() {
    if (runtime_.QuitRequested()) {
        return false;
    }
    host_.Step();
    ++report_.steps;
    const std::vector<std::string> cards = host_.ShownCards();
    for (const std::string& card : cards) {
        // Compared with the cards of the step before, so an ad that stays up for 300 steps counts
        // once, while one that goes away and comes up again counts twice.
        const bool wasUp = std::find(cardsUp_.begin(), cardsUp_.end(), card) != cardsUp_.end();
        const bool isAd =
            std::any_of(std::begin(kAdCards), std::end(kAdCards), [&](const char* name) { return card == name; });
        if (!wasUp && isAd) {
            ++report_.adsShown;
            Note(card + " came up");
        }
    }
    cardsUp_ = cards;
    // Done on each step and not once an action, because a gun can come and go, or its count go
    // wrong and right again, within one action.
    CheckGuns();
    return true;
}

void Monkey::StepFor(double seconds) {
    // The tiny slack keeps rounding in the summed clock from costing an extra step: at 60 steps a
    // second, half a second stays 30 steps even if the clock then reads a hair less. Zero seconds
    // takes no step at all.
    const double end = Now() + seconds - 1e-9;
    while (Now() < end && report_.failures.empty()) {
        if (!StepOnce()) {
            return;
        }
    }
}

// The press and the release each get a step of their own, so the game sees the pointer down before
// it sees it lifted. The release is queued even when a failure cuts the hold short, so the pointer
// is not left down.
void Monkey::Tap(engine::Vector2 screen, double seconds) {
    engine::Input& input = runtime_.input();
    input.QueuePointerDown(screen);
    StepOnce();
    if (seconds > 0.0) {
        StepFor(seconds);
    }
    input.QueuePointerUp(screen);
    StepOnce();
}

void Monkey::Drag(engine::Vector2 from, engine::Vector2 to, double seconds) {
    engine::Input& input = runtime_.input();
    input.QueuePointerDown(from);
    StepOnce();
    // One move for each step: 0.1 s makes 6 moves. Even a drag of no length in time makes one,
    // which also keeps the division below from being by zero. In the last move the fraction is 1,
    // so the drag ends exactly at its target.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    for (int i = 1; i <= steps && report_.failures.empty(); ++i) {
        input.QueuePointerMove(engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        StepOnce();
    }
    input.QueuePointerUp(to);
    StepOnce();
}

// Like a touch, the key goes down and up in separate steps; queued together, both would reach the
// game in the same step.
void Monkey::Key(const std::string& name) {
    engine::Input& input = runtime_.input();
    input.QueueKeyDown(name);
    StepOnce();
    input.QueueKeyUp(name);
    StepOnce();
}

std::vector<Monkey::Target> Monkey::ShownTargets() const {
    std::vector<Target> targets;
    engine::UiSystem& ui = runtime_.ui();
    const engine::UiSpace space(runtime_.ScreenSize());
    const engine::Vector2 size = runtime_.ScreenSize();
    const auto onScreen = [&](engine::Vector2 p) { return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y; };
    for (engine::Graphic* graphic : runtime_.scene().FindComponents<engine::Graphic>()) {
        const engine::SceneObject& object = graphic->object();
        // Idle pooled objects are still in the scene, so they have to be left out by hand, as do
        // graphics that ignore touches.
        if (!graphic->raycastTarget || object.IsPooledIdle() || !ui.IsShown(object)) {
            continue;
        }
        const engine::Rect rect = ui.ReferenceRectOf(object);
        // Written as a negation so that a size that is not a number is refused too, which a plain
        // test for zero or less would let through.
        if (!(rect.width > 0.0f && rect.height > 0.0f)) {
            continue;
        }
        const engine::Vector2 screen = space.ReferenceToScreen(rect.Center());
        // Only what a finger would reach there: not covered by another widget or panel.
        if (!onScreen(screen) || ui.TopmostHit(screen) != graphic) {
            continue;
        }
        targets.push_back({screen, &object, TakesTouches(object), false});
    }
    // In the background only widgets are offered; objects in the world are left out.
    if (runtime_.InBackground()) {
        return targets;
    }
    const engine::Camera* camera = runtime_.MainCamera();
    if (camera == nullptr) {
        return targets;
    }
    for (engine::BoxCollider* collider : runtime_.scene().FindComponents<engine::BoxCollider>()) {
        if (!collider->IsActiveAndEnabled() || collider->object().IsPooledIdle()) {
            continue;
        }
        const engine::Vector3 p = camera->WorldToScreenPoint(collider->WorldCenter());
        const engine::Vector2 screen{p.x, p.y};
        // A point at or behind the camera can still have x and y that fall on the screen, so the
        // depth is checked as well. Objects under a widget are dropped because the touch would go
        // to the widget.
        if (p.z <= 0.0f || !onScreen(screen) || ui.IsPointerOverUi(screen)) {
            continue;
        }
        // Marked as a receiver without asking TakesTouches: objects in the world are told apart by
        // the last flag instead.
        targets.push_back({screen, &collider->object(), true, true});
    }
    return targets;
}

void Monkey::Act() {
    const std::vector<Target> targets = ShownTargets();
    std::vector<const Target*> receivers;
    std::vector<const Target*> others;
    std::vector<const Target*> world;
    // The world flag is asked first, because world targets also carry the receiver flag and would
    // otherwise land among the buttons. Each target ends up in exactly one list.
    for (const Target& target : targets) {
        (target.world ? world : target.receiver ? receivers : others).push_back(&target);
    }
    // A player stays a while where they are and tries what they have not tried yet: the buttons
    // that lead back are pressed less often than the others, and a target less the more often it
    // was touched, so play gets past the first steps of a screen.
    const auto pick = [this](const std::vector<const Target*>& from) -> const Target* {
        if (from.empty()) {
            return nullptr;
        }
        std::vector<double> weights;
        for (const Target* target : from) {
            const auto touched = touches_.find(FullPath(*target->object));
            const int times = touched == touches_.end() ? 0 : touched->second;
            // An untouched button weighs 1.0; after two touches it weighs 1.0 / 2 = 0.5, and a way
            // back touched twice 0.3 / 2 = 0.15. The weight never gets to zero, so everything
            // shown can still be chosen.
            weights.push_back((IsWayBack(*target) ? 0.3 : 1.0) / (1.0 + 0.5 * times));
        }
        const Target* chosen = from[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_)];
        // Counted by path and not by object, so the memory lasts when a screen is closed and built
        // again.
        ++touches_[FullPath(*chosen->object)];
        return chosen;
    };
    const auto name = [](const Target& target) { return FullPath(*target.object); };

    // Weights of the actions a player's fingers make, in hundredths.
    const double roll = Uniform(0.0, 100.0);
    // The branches hold one roll against rising bounds, so the share of each is the gap from the
    // bound before: 26 in a hundred for this one, 8 for the run of taps after it. Moving one bound
    // changes two shares.
    if (roll < 26.0) {
        if (const Target* target = pick(receivers)) {
            // Now and then again and again, as a player does with a trigger.
            const int times = Chance(0.3) ? std::uniform_int_distribution<int>(2, 6)(random_) : 1;
            Note("tap " + name(*target) + (times > 1 ? " " + std::to_string(times) + " times" : ""));
            // The point is taken once, so repeated taps fall on the same spot even if the button
            // moves or goes away after the first.
            const engine::Vector2 at = target->screen;
            for (int i = 0; i < times && report_.failures.empty(); ++i) {
                Tap(at);
                StepFor(Uniform(0.0, 0.25));
            }
        } else {
            Note("wait (nothing to tap)");
            StepFor(0.5);
        }
    } else if (roll < 34.0) {
        // A quick run of taps on what the screen offers, as a player trying things out does.
        const int taps = std::uniform_int_distribution<int>(2, 6)(random_);
        for (int i = 0; i < taps && report_.failures.empty(); ++i) {
            // Listed afresh for each tap, since the tap before may have changed the screen.
            const std::vector<Target> now = ShownTargets();
            std::vector<const Target*> buttons;
            for (const Target& target : now) {
                if (target.receiver && !target.world) {
                    buttons.push_back(&target);
                }
            }
            const Target* target = pick(buttons);
            // Nothing left to press ends the run early; the actions noted so far stand.
            if (target == nullptr) {
                break;
            }
            Note("tap " + name(*target));
            Tap(target->screen);
            StepFor(Uniform(0.05, 0.6));
        }
    } else if (roll < 40.0) {
        // These graphics stop a touch, but neither they nor their parents react to it. When none
        // is shown, the turn passes with only the pause at its end.
        if (const Target* target = pick(others)) {
            Note("tap " + name(*target));
            Tap(target->screen);
        }
    } else if (roll < 48.0) {
        if (const Target* target = pick(receivers)) {
            const double seconds = Uniform(0.2, 3.0);
            Note("hold " + name(*target) + " " + Seconds(seconds));
            Tap(target->screen, seconds);
        }
    } else if (roll < 58.0) {
        const Target* target = pick(world);
        // Objects in the world are dragged first of all; a button is dragged only when there are
        // none.
        if (target == nullptr) {
            target = pick(receivers);
        }
        if (target != nullptr) {
            const double angle = Uniform(0.0, 2.0 * 3.14159265358979);
            // Drawn in the units of the reference layout and scaled to the screen, so that a drag
            // covers the same part of the layout at any window size: at a scale of 0.5, 600 units
            // become 300 pixels. The end may lie off the screen.
            const double length = Uniform(50.0, 600.0) * engine::UiSpace(runtime_.ScreenSize()).Scale();
            const engine::Vector2 to = target->screen + engine::Vector2{static_cast<float>(std::cos(angle) * length),
                                                                        static_cast<float>(std::sin(angle) * length)};
            const double seconds = Uniform(0.1, 0.8);
            Note("drag " + name(*target) + " by (" + std::to_string(std::lround(to.x - target->screen.x)) + ", " +
                 std::to_string(std::lround(to.y - target->screen.y)) + ") over " + Seconds(seconds));
            Drag(target->screen, to, seconds);
        }
    } else if (roll < 62.0) {
        if (const Target* target = pick(world)) {
            Note("tap " + name(*target));
            Tap(target->screen);
        }
    } else if (roll < 65.0) {
        const engine::Vector2 from = RandomPoint();
        const engine::Vector2 to = RandomPoint();
        Note("drag from (" + std::to_string(std::lround(from.x)) + ", " + std::to_string(std::lround(from.y)) +
             ") to (" + std::to_string(std::lround(to.x)) + ", " + std::to_string(std::lround(to.y)) + ")");
        Drag(from, to, Uniform(0.1, 1.0));
    } else if (roll < 68.0) {
        const engine::Vector2 at = RandomPoint();
        Note("tap at (" + std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")");
        Tap(at);
    } else if (roll < 76.0) {
        Note("key back");
        Key("back");
    } else if (roll < 79.0) {
        const std::vector<std::string>& keys = KnownKeyNames();
        // Both ends of this distribution can be drawn, hence the size less one; the list of keys
        // must not be empty.
        const std::string& key = keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random_)];
        Note("key " + key);
        Key(key);
    } else if (roll < 87.0 || !WorkTheGun(receivers)) {
        const double seconds = Uniform(0.1, 3.0);
        Note("wait " + Seconds(seconds));
        StepFor(seconds);
    } else if (roll < 96.0) {
        // Long enough, now and then, for the app-open ad of a return.
        const double seconds = Chance(0.5) ? Uniform(0.5, 5.0) : Uniform(15.0, 40.0);
        Note("pause " + Seconds(seconds));
        runtime_.PushBackground();
        StepFor(seconds);
        runtime_.PopBackground();
        StepOnce();
    } else if (roll < 97.5) {
        if (networkUp_) {
            const double seconds = Chance(0.8) ? Uniform(1.0, 8.0) : Uniform(8.0, 30.0);
            Note("network off for " + Seconds(seconds));
            host_.SetNetwork(false);
            networkUp_ = false;
            networkBackAt_ = Now() + seconds;
        }
    } else if (options_.randomFill) {
        const double fill = Uniform(0.0, 1.0);
        Note("ad fill " + std::to_string(fill));
        setAdFill_(fill);
        report_.lowestFill = std::min(report_.lowestFill, fill);
        report_.highestFill = std::max(report_.highestFill, fill);
    }
    // A moment between two actions, as a hand takes.
    StepFor(Uniform(0.0, 0.3));
    // Noted after the action and its pause, so a panel that opens and closes again in between is
    // not listed.
    NoteScreens();
}

// A player with a gun in hand loads it and fires: in the simulator the magazine in when the gun
// is empty, the slide racked and the safety moved, then the fire button held a while or pressed
// again and again, there or on the range. Taps fall where the buttons are, whatever covers
// them by then (an ad break, a popup), as a hurried player's would. False when no gun is shown.
bool Monkey::WorkTheGun(const std::vector<const Target*>& receivers) {
    const auto button = [&receivers](std::string_view name) -> const Target* {
        for (const Target* target : receivers) {
            const std::string path = FullPath(*target->object);
            // Matches the last name of the path as a whole: "btnReload" finds "Panel/btnReload"
            // but neither "Panel/btnReloadPart" nor "Panel/xbtnReload", because a slash must stand
            // just before it. The test on the sizes comes first so that the index of that slash
            // cannot fall below zero.
            if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                path[path.size() - name.size() - 1] == '/') {
                return target;
            }
        }
        return nullptr;
    };
    const Target* shoot = button("btnShoot");  // the simulator's; the range's is btnFire
    if (shoot == nullptr) {
        shoot = button("btnFire");
    }
    if (shoot == nullptr) {
        return false;
    }
    const GunBase* gun = nullptr;
    // With several guns shown, the last one found is taken.
    for (GunBase* shown : runtime_.scene().FindComponents<GunBase>(false)) {
        gun = shown;
    }
    // When no GunBase is found the gun does not count as empty, so no loading is tried and the
    // shooting goes ahead.
    const bool empty = gun != nullptr && gun->bulletCount <= 0.0f;
    if (empty) {
        if (const Target* magazine = button("btnReload")) {
            Note("tap " + FullPath(*magazine->object) + " to load");
            Tap(magazine->screen);
            StepFor(Uniform(0.3, 1.2));
        }
    }
    // Racked again now and then with a round already in, as players do.
    if (const Target* slide = button("btnReloadPart"); slide != nullptr && (empty || Chance(0.3))) {
        Note("tap " + FullPath(*slide->object) + " to chamber");
        Tap(slide->screen);
        StepFor(Uniform(0.3, 0.8));
    }
    // The safety or selector moved on now and then: a gun starts safe.
    if (const Target* lock = button("btnLock"); lock != nullptr && Chance(0.4)) {
        Note("tap " + FullPath(*lock->object) + " to move the selector");
        Tap(lock->screen);
        StepFor(Uniform(0.1, 0.4));
    }
    // Held, for a gun on full-auto; pressed again and again, for one that fires a shot a press.
    if (Chance(0.5)) {
        const double seconds = Uniform(0.3, 3.0);
        Note("hold " + FullPath(*shoot->object) + " " + Seconds(seconds) + " to fire");
        Tap(shoot->screen, seconds);
    } else {
        const int presses = std::uniform_int_distribution<int>(2, 8)(random_);
        Note("press " + FullPath(*shoot->object) + " " + std::to_string(presses) + " times to fire");
        // A failure found during a press ends the series, so that play stops close to its cause.
        for (int i = 0; i < presses && report_.failures.empty(); ++i) {
            Tap(shoot->screen);
            StepFor(Uniform(0.1, 0.5));
        }
    }
    return true;
}

void Monkey::ActInBackground() {
    // A full-screen card is up: the game waits; only the card takes touches.
    const std::vector<Target> targets = ShownTargets();
    std::vector<const Target*> receivers;
    for (const Target& target : targets) {
        if (target.receiver) {
            receivers.push_back(&target);
        }
    }
    const double roll = Uniform(0.0, 100.0);
    // With nothing to tap, a roll under 60 falls through to the wait: 90 in a hundred turns then
    // wait and 10 tap a random point. Each branch runs at least one step, so callers that loop on
    // this until a time limit do get there, short of a quit or a failure.
    if (roll < 60.0 && !receivers.empty()) {
        const Target& target = *receivers[std::uniform_int_distribution<std::size_t>(0, receivers.size() - 1)(random_)];
        Note("tap " + FullPath(*target.object));
        Tap(target.screen);
    } else if (roll < 90.0) {
        // Long enough, now and then, for a rewarded card to count down to its reward.
        const double seconds = Chance(0.5) ? Uniform(0.2, 2.0) : Uniform(4.0, 7.0);
        Note("wait " + Seconds(seconds) + " under a card");
        StepFor(seconds);
    } else {
        const engine::Vector2 at = RandomPoint();
        Note("tap at (" + std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")");
        Tap(at);
    }
    NoteScreens();
}

void Monkey::NoteScreens() {
    engine::UiSystem& ui = runtime_.ui();
    for (const engine::Panel* panel : ui.ShownPanels()) {
        const std::string& name = panel->object().Name();
        // insert says whether the name was new, so each screen is listed once, in the order of
        // first visits.
        if (seen_.insert(name).second) {
            report_.screensVisited.push_back(name);
        }
    }
}

void Monkey::CheckGuns() {
    // Guns come and go with the screens; the list is refreshed from the scene when one is new.
    std::vector<WatchedGun> kept;
    for (GunBase* gun : runtime_.scene().FindComponents<GunBase>(true)) {
        // A gun not seen before starts from its own counter, so shots from before it was first
        // seen are not counted: first seen at 5 and then at 7, it adds 2.
        int shots = gun->shotsFired;
        for (const WatchedGun& watched : guns_) {
            if (watched.gun.Get() == gun) {
                shots = watched.shots;
            }
        }
        // A counter that went down, for instance to start over, adds nothing, and the lower value
        // becomes the new base.
        if (gun->shotsFired > shots) {
            report_.shotsFired += gun->shotsFired - shots;
        }
        kept.push_back({engine::Ref<GunBase>(gun), gun->shotsFired});
        const float bullets = gun->bulletCount;
        // Bullets are a float but must stay a whole number of zero or more: 2.5 and -1 both fail.
        // The negated comparison also catches a value that is not a number.
        if (!(bullets >= 0.0f) || bullets != std::floor(bullets)) {
            Fail("the gun " + FullPath(gun->object()) + " holds " + std::to_string(bullets) + " bullets");
        }
    }
    // Replacing the list drops the guns that are no longer in the scene, so it does not grow as
    // screens change.
    guns_ = std::move(kept);

    std::vector<WatchedShooter> shooters;
    for (PlayerShootingRangeController* shooter :
         runtime_.scene().FindComponents<PlayerShootingRangeController>(true)) {
        int shots = shooter->shotsFired;
        for (const WatchedShooter& watched : shooters_) {
            if (watched.shooter.Get() == shooter) {
                shots = watched.shots;
            }
        }
        report_.shotsFired += shooter->shotsFired - shots;
        // Added to both totals, so the range shots in the report are a part of the shots fired and
        // not a further number.
        report_.rangeShots += shooter->shotsFired - shots;
        shooters.push_back({engine::Ref<PlayerShootingRangeController>(shooter), shooter->shotsFired});
        if (shooter->bullet < 0) {
            Fail("the range gun " + FullPath(shooter->object()) + " holds " + std::to_string(shooter->bullet) +
                 " bullets");
        }
    }
    shooters_ = std::move(shooters);
}

void Monkey::CheckAudit(bool settled) {
    for (const AdAudit::Request& request : audit_->Requests()) {
        const std::string what = std::string("the ") + AdAudit::KindName(request.kind) + " request at '" +
                                 request.position + "' (made at " + Seconds(request.requestedAt - start_) + ")";
        const int most = 1;
        // A continuation or reward may run once per request; a second run would, for a reward, pay
        // the player twice.
        if (request.runs > most) {
            Fail(what + (request.kind == AdAudit::Kind::Rewarded ? " granted its reward " : " ran its continuation ") +
                 std::to_string(request.runs) + " times");
        }
        // A rewarded request may end without a run, since no reward need be earned. Any other kind
        // must have run by now, because the game may be waiting for it to go on.
        if (settled && request.kind != AdAudit::Kind::Rewarded && request.runs == 0) {
            Fail(what + " never ran its continuation");
        }
    }
}

void Monkey::CheckStoredSections() {
    // A runtime with no preference store has nothing to check and passes.
    if (const engine::PreferenceStore* prefs = runtime_.prefs()) {
        if (const std::string problem = SectionsProblem(*prefs); !problem.empty()) {
            Fail(problem);
        }
    }
}

bool Monkey::IsWayBack(const Target& target) {
    // Any part of the object's own name will do, and case matters: "btnClose" counts, and
    // "btnNote" would too because of its "No". The names of its parents are not looked at.
    const std::string& name = target.object->Name();
    return std::any_of(std::begin(kWayBackWords), std::end(kWayBackWords),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

bool Monkey::MenuIsUp() const {
    // The menu alone: no popup over it and no full-screen card (banners may stay).
    if (runtime_.InBackground()) {
        return false;
    }
    engine::UiSystem& ui = runtime_.ui();
    bool menu = false;
    for (const engine::Panel* panel : ui.ShownPanels()) {
        if (panel->layer == engine::UiLayer::Popups) {
            return false;
        }
        // The loop goes on after the menu is found, because a popup further down the list still
        // makes the answer false.
        menu = menu || panel->object().Name() == "ScreenMenu";
    }
    return menu;
}

bool Monkey::ReachMenu() {
    ++report_.menuChecks;
    // The look is made with the network up. The networkBackAt_ left over does no harm, as it is
    // read only while networkUp_ is false.
    if (!networkUp_) {
        host_.SetNetwork(true);
        networkUp_ = true;
    }
    Note("looking for the way back to the menu");
    // This limit is in virtual time, which each way through the loop moves on by stepping.
    const double giveUp = Now() + kMenuSearchSeconds;
    std::set<std::string> tried;
    while (Now() < giveUp && report_.failures.empty() && !runtime_.QuitRequested()) {
        if (MenuIsUp()) {
            return true;
        }
        // A card has to go before the back key or a button is worth trying, so the turn is spent
        // on it alone.
        if (runtime_.InBackground()) {
            ActInBackground();
            continue;
        }
        // The back key first; when it changes nothing, a button that looks like a way back,
        // then any other button not tried yet on this look.
        const auto shownNames = [this] {
            std::string names;
            for (const engine::Panel* panel : runtime_.ui().ShownPanels()) {
                names += panel->object().Name() + " ";
            }
            return names;
        };
        // The names of the shown panels stand for the state of the screen. A change inside a panel
        // does not show in them, so such a key press counts as having changed nothing.
        const std::string before = shownNames();
        Note("key back");
        Key("back");
        StepFor(0.5);
        // The key did something, so the state is judged anew from the top before any button is
        // pressed.
        if (shownNames() != before || MenuIsUp()) {
            continue;
        }
        const std::vector<Target> targets = ShownTargets();
        const Target* chosen = nullptr;
        // The words form the outer loop, so their order decides: a button with "Close" in its name
        // is taken before one with "Exit", wherever the two stand among the targets.
        for (const char* word : kWayBackWords) {
            for (const Target& target : targets) {
                if (target.receiver && !target.world && target.object->Name().find(word) != std::string::npos &&
                    tried.count(FullPath(*target.object)) == 0) {
                    chosen = &target;
                    break;
                }
            }
            if (chosen != nullptr) {
                break;
            }
        }
        if (chosen == nullptr) {
            std::vector<const Target*> untried;
            for (const Target& target : targets) {
                if (target.receiver && !target.world && tried.count(FullPath(*target.object)) == 0) {
                    untried.push_back(&target);
                }
            }
            if (!untried.empty()) {
                chosen = untried[std::uniform_int_distribution<std::size_t>(0, untried.size() - 1)(random_)];
            }
        }
        if (chosen == nullptr) {
            // Everything was tried once: start over, the screens may have moved on meanwhile.
            tried.clear();
            StepFor(1.0);
            continue;
        }
        const std::string path = FullPath(*chosen->object);
        // Remembered by path, because the objects themselves may be destroyed and made again
        // between two turns. Without this the same useless button could be pressed until the time
        // ran out.
        tried.insert(path);
        Note("tap " + path);
        Tap(chosen->screen);
        StepFor(0.5);
    }
    // When the loop ended through another failure or a quit, being away from the menu is not a
    // failure of its own.
    if (report_.failures.empty() && !runtime_.QuitRequested()) {
        std::string shown;
        for (const engine::Panel* panel : runtime_.ui().ShownPanels()) {
            shown += (shown.empty() ? "" : ", ") + panel->object().Name();
        }
        Fail("the menu could not be reached in " + Seconds(kMenuSearchSeconds) +
             " with the back key and the visible buttons; shown: " + (shown.empty() ? "nothing" : shown));
    }
    return false;
}

void Monkey::Settle() {
    // The network back, and every card closed or counted down, until nothing has come up for a
    // while: by then every request has had the time its ad, or its failure, takes.
    if (!networkUp_) {
        host_.SetNetwork(true);
        networkUp_ = true;
    }
    Note("settling");
    const double giveUp = Now() + 60.0;
    // The quiet spell starts over with each turn spent under a card: if the last such turn ends 20
    // s in, settling is over at about 35 s.
    double quietSince = Now();
    while (Now() < giveUp && report_.failures.empty() && !runtime_.QuitRequested()) {
        if (runtime_.InBackground()) {
            ActInBackground();
            quietSince = Now();
            continue;
        }
        // Running out of the 60 s is not itself a failure; the audit that follows decides whether
        // a request was left hanging.
        if (Now() - quietSince >= 15.0) {
            return;
        }
        StepFor(0.5);
    }
}

// Opens the stored preferences anew from the folder and answers with the first problem found, or
// with an empty string when the profile reads.
std::string Monkey::ProfileProblem(const std::filesystem::path& dataFolder) {
    // Declared before the opened store, so that it is destroyed after it; the store is given this
    // writer to work with.
    engine::FileWriter writer;
    engine::PreferenceStore::OpenResult opened = engine::PreferenceStore::Open(dataFolder, writer);
    if (!opened.store) {
        return opened.error;
    }
    // Searched after the opening, so a file with this mark counts whether it was there before or
    // appeared during it.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(engine::PreferenceStore::kCorruptInfix) != std::string::npos) {
            return "the preference file was found damaged and kept aside as " + name;
        }
    }
    // DataUser is the one section that must be there; the others are checked only if they are
    // stored.
    if (!opened.store->HasKey("DataUser")) {
        return "the store holds no profile";
    }
    return SectionsProblem(*opened.store);
}

}  // namespace app
