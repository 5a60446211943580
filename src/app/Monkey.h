// Random play (`armory --monkey SEED SECONDS`): the real game on the virtual clock, driven by
// seeded random taps, holds and drags on whatever is shown (widgets, the gun's parts, the ad
// cards), back and other keys, pauses, network drops and changes of the ad fill rate, for that
// many seconds of virtual time. Now and then, and at the end, it checks that the back key and the
// visible buttons still lead to the menu. It stops at the first broken promise: an interstitial
// or app-open continuation run twice (or, once play has settled, never), a reward granted twice,
// a gun with a negative or broken bullet count, a screen the menu cannot be reached from, or a
// stored profile section that no longer reads. The same seed plays the same game.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine
class GunBase;
class PlayerShootingRangeController;
class AdAudit;

namespace app {

class ScriptHost;

struct MonkeyReport {
    std::uint64_t seed = 0;
    double seconds = 0.0;        // asked for
    double playedSeconds = 0.0;  // virtual seconds played before the end checks
    long long steps = 0;         // steps of the clock, end checks included
    int actions = 0;
    std::vector<std::string> screensVisited;  // panels and cards, in the order first seen
    long long shotsFired = 0;                 // in the simulator and on the range
    long long rangeShots = 0;
    int adsShown = 0;  // full-screen cards that came up
    int rewardsGranted = 0;
    std::map<std::string, int> requests;  // ad requests by kind
    int menuChecks = 0;                   // times the way back to the menu was looked for
    double lowestFill = 1.0;
    double highestFill = 0.0;
    bool profileLoadsAgain = false;
    std::vector<std::string> failures;  // empty when every promise held
    std::vector<std::string> trail;     // the last actions before the first failure

    [[nodiscard]] bool Passed() const { return failures.empty(); }
    void Print(std::ostream& out) const;
};

class Monkey {
public:
    struct Options {
        std::uint64_t seed = 0;
        double seconds = 60.0;
        bool randomFill = true;  // false: keep the fill rate the command line set
    };

    // `setAdFill` changes the stand-in ad networks' fill rate from now on.
    Monkey(engine::Runtime& runtime, ScriptHost& host, std::function<void(double)> setAdFill, Options options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays, then settles and checks; the report's failures say what broke.
    MonkeyReport Run();

    // Reads the data folder as the next start would, once the game has shut down and flushed
    // its store: what is wrong with it (a damaged preference file, a profile section that does
    // not read), or empty.
    [[nodiscard]] static std::string ProfileProblem(const std::filesystem::path& dataFolder);

private:
    struct Target {
        engine::Vector2 screen;                       // where a touch lands, in screen pixels
        const engine::SceneObject* object = nullptr;  // valid during the action that found it
        bool receiver = false;                        // a button or another widget that takes touches
        bool world = false;                           // a gun part or another object with a collider
    };

    void Act();
    void ActInBackground();
    bool WorkTheGun(const std::vector<const Target*>& receivers);
    // One clock step with the checks that run on every step; false once the game is quitting.
    bool StepOnce();
    void StepFor(double seconds);
    void Tap(engine::Vector2 screen, double seconds = 0.0);
    void Drag(engine::Vector2 from, engine::Vector2 to, double seconds);
    void Key(const std::string& name);

    [[nodiscard]] std::vector<Target> ShownTargets() const;
    [[nodiscard]] engine::Vector2 RandomPoint();
    [[nodiscard]] double Uniform(double low, double high);
    [[nodiscard]] bool Chance(double probability);
    [[nodiscard]] double Now() const;
    void Note(const std::string& action);
    void Fail(const std::string& what);

    void CheckGuns();
    void CheckAudit(bool settled);
    void CheckStoredSections();
    void NoteScreens();
    // Back key and visible buttons until the menu is the one thing shown; false if it never is.
    bool ReachMenu();
    [[nodiscard]] bool MenuIsUp() const;
    [[nodiscard]] static bool IsWayBack(const Target& target);
    void Settle();

    engine::Runtime& runtime_;
    ScriptHost& host_;
    std::function<void(double)> setAdFill_;
    Options options_;
    std::mt19937_64 random_;
    std::unique_ptr<AdAudit> audit_;
    MonkeyReport report_;
    double start_ = 0.0;
    bool networkUp_ = true;
    double networkBackAt_ = 0.0;
    std::vector<std::string> cardsUp_;
    std::set<std::string> seen_;
    struct WatchedGun {
        engine::Ref<GunBase> gun;
        int shots = 0;
    };
    std::vector<WatchedGun> guns_;
    struct WatchedShooter {
        engine::Ref<PlayerShootingRangeController> shooter;
        int shots = 0;
    };
    std::vector<WatchedShooter> shooters_;
    std::deque<std::string> trail_;
    std::map<std::string, int> touches_;  // times each target was picked, by its path
};

}  // namespace app
