// Runs an automation script against the real game on the virtual clock: each command turns
// into input queued for coming steps, waits, or checks of what the game shows. The first
// failed expectation stops the script with its line and what was seen; so does the game
// quitting before the script reached its end (a signal, or the game itself).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace app {

// What the runner needs from the app around it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // One step of the clock: device events, then one runtime step.
    virtual void Step() = 0;
    // A PNG of what the game shows now.
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    // The stand-in cards shown now (ads, consent, review), banner and rectangle included.
    [[nodiscard]] virtual std::vector<std::string> ShownCards() { return {}; }
    // Analytics and attribution events so far, each {"channel", "name", "params"}.
    [[nodiscard]] virtual std::vector<std::string> EventNames() { return {}; }
    [[nodiscard]] virtual std::string EventsJson() { return "[]"; }
    // What the reachability service reports from now on.
    virtual void SetNetwork(bool up) { (void)up; }
    // The signal that asked the game to stop ("SIGINT", "SIGTERM"), or empty.
    [[nodiscard]] virtual std::string StopSignal() { return {}; }
};

class ScriptRunner {
public:
    ScriptRunner(engine::Runtime& runtime, ScriptHost& host, std::shared_ptr<engine::MemorySink> log);

    // Runs every command; 0 when every expectation held, 1 otherwise (the reason on `err`).
    int Run(const std::vector<ScriptCommand>& commands, const std::string& fileName, std::string& err);

    // The object a PATH names, or null with the reason in `error`.
    [[nodiscard]] engine::SceneObject* Resolve(const std::string& path, std::string& error) const;

private:
    // Returns false with `error` set when the command failed.
    bool Execute(const ScriptCommand& c, std::string& error);
    void StepFor(double seconds);
    // One step, unless the game is quitting: then none, and the command running is cut short.
    bool StepOnce();
    // Why the game quit while the script still had lines to run.
    [[nodiscard]] std::string WhyStopped();
    // Where `tap`, `press`, `hold` and `drag-from` touch PATH; fails unless it is shown.
    bool PointFor(const std::string& path, engine::Vector2& screen, std::string& error);
    [[nodiscard]] engine::Vector2 ReferenceToScreen(engine::Vector2 reference) const;
    bool Dump(const std::string& file, std::string& error);

    engine::Runtime& runtime_;
    ScriptHost& host_;
    std::shared_ptr<engine::MemorySink> log_;
    bool pointerHeld_ = false;
    engine::Vector2 pointer_;
    bool quit_ = false;      // the script's own `quit`
    bool cutShort_ = false;  // a command wanted a step after the game began quitting
};

}  // namespace app
