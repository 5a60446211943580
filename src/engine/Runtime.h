// The engine's runtime: one scene, the clocks, input, routines, tweens, ray casts, the
// dispatcher, and the frame loop that drives them in a fixed order:
//   1) input, then UI pointer events   2) OnStart of components not started yet
//   3) OnUpdate in creation order      4) routines   5) tweens, delayed calls, timers
//   6) the dispatcher queue            7) drawing    8) deferred destruction, scene activation
// The same order runs headless and in a window.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/Dispatcher.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {

class TweenSet;
class Physics;
class UiSystem;
class AudioMixer;
class WorldRenderer;
class PreferenceStore;
class Camera;

using SceneBuilder = std::function<void(Scene&)>;

// A scene loading in the background. While `allowSceneActivation` is false the load stops
// at 0.9, prepared; once allowed, the scene activates at the end of a frame.
struct SceneLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class Runtime {
public:
    struct Options {
        bool virtualClock = true;
        // Where the wall clock starts (virtual or real); the machine's time when empty.
        std::optional<WallClock::TimePoint> startTime;
        Vector2 screenSize{1920.0f, 1080.0f};
        // The longest frame the game sees after a stall (real clock only).
        double maxDeltaTime = 1.0 / 3.0;
    };

    Runtime();
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The one runtime of the process; game code reaches the engine through it.
    [[nodiscard]] static Runtime& Current();
    [[nodiscard]] static Runtime* TryCurrent();

    [[nodiscard]] Scene& scene() { return *scene_; }
    [[nodiscard]] const TimeState& time() const { return time_; }
    void SetTimeScale(float scale);
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] RoutineScheduler& routines() { return routines_; }
    [[nodiscard]] TweenSet& tweens() { return *tweens_; }
    [[nodiscard]] Physics& physics() { return *physics_; }
    [[nodiscard]] UiSystem& ui() { return *ui_; }
    [[nodiscard]] AudioMixer& audio() { return *audio_; }
    [[nodiscard]] WorldRenderer& world() { return *world_; }
    [[nodiscard]] Dispatcher& dispatcher() { return dispatcher_; }
    [[nodiscard]] WallClock& wallClock() { return wallClock_; }
    [[nodiscard]] bool IsVirtualClock() const { return clock_->IsVirtual(); }

    // The preference store, when the app opened one.
    [[nodiscard]] PreferenceStore* prefs() const { return prefs_; }
    void SetPrefs(PreferenceStore* prefs) { prefs_ = prefs; }

    [[nodiscard]] Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    // The camera tagged as main, if one is alive and active.
    [[nodiscard]] Camera* MainCamera() const;
    // Cameras sign up while enabled, in the order they were enabled.
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return cameras_; }
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    [[nodiscard]] bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Replaces the current scene at the end of this frame (at once, between frames).
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    [[nodiscard]] const std::string& ActiveSceneName() const { return activeScene_; }
    // True while the old scene's objects are being destroyed for a load, and while quitting.
    [[nodiscard]] bool IsTearingDown() const { return tearingDown_; }
    [[nodiscard]] bool IsQuitting() const { return quitting_; }

    // The background: while any reason holds, no game frame runs and the game's clocks stand
    // still; the wall clock and the tickers go on.
    void PushBackground();
    void PopBackground();
    [[nodiscard]] bool InBackground() const { return inBackground_; }

    // One step of the clock: the wall clock, the tickers, and a game frame when in the foreground.
    void Step();
    void RunFrames(int count);
    // Steps until `seconds` of wall-clock time have passed.
    void RunFor(double seconds);
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }
    // OnQuit for every component, then the whole scene is destroyed. Safe to call twice.
    void Shutdown();

    // Drawing. When enabled, step 7 clears the frame's draw list, runs every pass in order
    // (the world, then the UI panels, then the platform's cards and toasts) and hands the list
    // to `onDraw`. Unit tests leave it off and draw nothing.
    enum DrawOrder : int { kDrawWorld = 0, kDrawScreens = 100, kDrawPopups = 200, kDrawPlatform = 300 };
    using DrawPass = std::function<void(DrawList&)>;
    int AddDrawPass(int order, DrawPass pass);
    void RemoveDrawPass(int id);
    void SetDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
    [[nodiscard]] bool DrawingEnabled() const { return drawingEnabled_; }
    [[nodiscard]] DrawList& drawList() { return drawList_; }
    // Fills the draw list now, outside the frame loop (a screenshot of what is shown).
    void BuildDrawList();

    // Hooks for the backend and the platform layer.
    // Runs every step, in the background too, with the wall-clock seconds of the step.
    void AddTicker(std::function<void(double)> ticker) { tickers_.push_back(std::move(ticker)); }
    std::function<void()> onUiInput;              // step 1, after input
    std::function<void(const DrawList&)> onDraw;  // step 7, with the frame's draw list
    std::function<void(bool)> onBackground;       // entering (true) or leaving (false)
    std::function<void()> onQuit;                 // after OnQuit, before teardown

private:
    void RunFrame(double realDelta);
    void EnterBackgroundNow();
    void ActivatePendingScene();
    void BuildScene(const std::string& name);

    Options options_;
    std::unique_ptr<StepClock> clock_;
    WallClock wallClock_;
    TimeState time_;
    std::int64_t foregroundSteps_ = 0;
    // Game time is the time at the last scale change plus the steps since, times the scale.
    double gameTimeAtScaleChange_ = 0.0;
    std::int64_t stepsAtScaleChange_ = 0;

    Input input_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenSet> tweens_;
    std::unique_ptr<Physics> physics_;
    Dispatcher dispatcher_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<Scene> scene_;
    // Made after the scene and gone before it: they look at its objects.
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<WorldRenderer> world_;
    PreferenceStore* prefs_ = nullptr;
    Vector2 screenSize_;

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::string activeScene_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    bool tearingDown_ = false;
    bool quitting_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool inFrame_ = false;

    int backgroundReasons_ = 0;
    bool inBackground_ = false;
    bool resumePending_ = false;

    std::vector<std::function<void(double)>> tickers_;

    struct DrawPassEntry {
        int id;
        int order;
        DrawPass pass;
    };
    std::vector<DrawPassEntry> drawPasses_;
    std::vector<Camera*> cameras_;
    int nextDrawPassId_ = 1;
    bool drawingEnabled_ = false;
    DrawList drawList_;
};

// Shorthands for game code.
[[nodiscard]] inline const TimeState& Time() { return Runtime::Current().time(); }

}  // namespace engine
