// The frame loop, the clocks, scene loading and the background.
#include "engine/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/AudioMixer.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Tween.h"
#include "engine/UiSystem.h"
#include "engine/WorldRenderer.h"

namespace engine {

namespace {
// Drives the program step by step: Step advances the clocks and tickers, then either stays in the
// background or lets RunFrame do one frame. RunFrame updates the time values first and then runs
// input, scene, routines, tweens, posted work, drawing and destruction in a fixed order.
// LoadSceneAsync only notes a scene load; ActivatePendingScene carries it out at the end of a
// frame, or LoadScene does so at once outside one. The pointer below names the one living runtime
// from its constructor to its destructor.
Runtime* gCurrent = nullptr;
}  // namespace

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options)
    : options_(options),
      clock_(options.virtualClock ? std::unique_ptr<StepClock>(std::make_unique<VirtualStepClock>())
                                  : std::unique_ptr<StepClock>(std::make_unique<RealStepClock>())),
      wallClock_(options.virtualClock ? WallClock(options.startTime.value_or(std::chrono::system_clock::now()))
                                      : (options.startTime ? WallClock::RealFrom(*options.startTime) : WallClock())),
      tweens_(std::make_unique<TweenSet>()),
      physics_(std::make_unique<Physics>()),
      audio_(std::make_unique<AudioMixer>()),
      scene_(std::make_unique<Scene>(*this)),
      screenSize_(options.screenSize) {
    assert(gCurrent == nullptr && "one runtime at a time");
    // Set before UiSystem and WorldRenderer are built, so that Current() already works in their
    // constructors.
    gCurrent = this;
    ui_ = std::make_unique<UiSystem>(*this);
    world_ = std::make_unique<WorldRenderer>(*this);
}

Runtime::~Runtime() {
    // Runs the quit callbacks while every subsystem still exists. The three resets follow by hand
    // so that `gCurrent` is still set during those destructors.
    Shutdown();
    world_.reset();
    ui_.reset();
    scene_.reset();
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

Runtime& Runtime::Current() {
    assert(gCurrent != nullptr && "no runtime");
    return *gCurrent;
}

Runtime* Runtime::TryCurrent() { return gCurrent; }

void Runtime::SetTimeScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is rejected as well.
    if (!(scale >= 0.0f)) {
        Log::Error("timeScale must be zero or more");
        return;
    }
    // Re-anchor game time so the new scale applies from this step on.
    gameTimeAtScaleChange_ = time_.time;
    // On the virtual clock, a scale of 0.5 set at game time 10 gives 10.5 after one second of
    // steps. Without a new anchor the scale would also apply to the steps already taken.
    stepsAtScaleChange_ = foregroundSteps_;
    time_.timeScale = scale;
}

Camera* Runtime::MainCamera() const {
    for (Camera* camera : cameras_) {
        if (camera->IsMain() && camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void Runtime::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void Runtime::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Runtime::LoadScene(const std::string& name) {
    auto load = LoadSceneAsync(name);
    // Inside a frame the load waits for the end of RunFrame, so the caller's scene is not
    // destroyed while its own code is running.
    if (!inFrame_ && load) {
        ActivatePendingScene();
    }
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    // A newer request replaces one still pending, which is then no longer activated.
    pendingLoad_ = std::make_shared<SceneLoad>();
    pendingLoad_->sceneName = name;
    return pendingLoad_;
}

void Runtime::ActivatePendingScene() {
    if (!pendingLoad_) {
        return;
    }
    // Building a scene is cheap; "preparing" it is done the moment it was asked for.
    pendingLoad_->progress = 0.9f;
    // A load that is held back stays pending at 0.9 and is looked at again at the end of each
    // frame.
    if (!pendingLoad_->allowSceneActivation) {
        return;
    }
    // Moving it out empties `pendingLoad_` first, so a load requested while the old scene is
    // destroyed or the new one is built is kept as a new request.
    const std::shared_ptr<SceneLoad> load = std::move(pendingLoad_);
    tearingDown_ = true;
    scene_->DestroyAll(true);
    tearingDown_ = false;
    BuildScene(load->sceneName);
    load->progress = 1.0f;
    load->isDone = true;
}

void Runtime::BuildScene(const std::string& name) {
    activeScene_ = name;
    const BuildScope build(*scene_);
    builders_.at(name)(*scene_);
}

// Reasons are counted: two pushes need two pops. The change takes effect at the next Step, not
// here.
void Runtime::PushBackground() { ++backgroundReasons_; }

void Runtime::PopBackground() {
    if (backgroundReasons_ > 0) {
        --backgroundReasons_;
    }
}

void Runtime::EnterBackgroundNow() {
    inBackground_ = true;
    // A press held when the game left must not stay held when it comes back.
    input_.ReleaseHeld();
    scene_->BroadcastPause(true);
    if (onBackground) {
        onBackground(true);
    }
}

void Runtime::Step() {
    const double real = clock_->Advance();
    wallClock_.Step(1, VirtualStepClock::kStepsPerSecond);
    for (auto& ticker : tickers_) {
        ticker(real);
    }
    if (backgroundReasons_ > 0) {
        if (!inBackground_) {
            EnterBackgroundNow();
        }
        // No RunFrame means no frame count and no game time, so routines and tweens stand still
        // while the wall clock and tickers go on.
        return;
    }
    if (inBackground_) {
        inBackground_ = false;
        // The scene hears of the return inside RunFrame, once the clocks are up to date;
        // `onBackground` is told right away.
        resumePending_ = true;
        if (onBackground) {
            onBackground(false);
        }
    }
    RunFrame(real);
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) {
        Step();
    }
}

void Runtime::RunFor(double seconds) {
    // The small slack avoids an extra step when rounding leaves the clock just short of the end.
    const double end = wallClock_.Seconds() + seconds - 1e-9;
    while (wallClock_.Seconds() < end && !quitRequested_) {
        Step();
    }
}

void Runtime::RunFrame(double realDelta) {
    inFrame_ = true;
    ++foregroundSteps_;
    ++time_.frameCount;
    if (clock_->IsVirtual()) {
        const double step = 1.0 / static_cast<double>(VirtualStepClock::kStepsPerSecond);
        time_.unscaledDeltaTime = static_cast<float>(step);
        // Multiplying the step count, rather than adding up steps, keeps rounding errors from
        // growing over a long run.
        time_.unscaledTime = static_cast<double>(foregroundSteps_) * step;
        time_.time = gameTimeAtScaleChange_ +
                     static_cast<double>(foregroundSteps_ - stepsAtScaleChange_) * step * time_.timeScale;
        time_.deltaTime = static_cast<float>(step * time_.timeScale);
    } else {
        // Caps a stall: with a limit of 0.1, a frame that took 2 s advances time by 0.1 only.
        const double dt = std::min(realDelta, options_.maxDeltaTime);
        time_.unscaledDeltaTime = static_cast<float>(dt);
        time_.unscaledTime += dt;
        time_.deltaTime = static_cast<float>(dt * time_.timeScale);
        time_.time += dt * time_.timeScale;
        gameTimeAtScaleChange_ = time_.time;
        stepsAtScaleChange_ = foregroundSteps_;
    }
    // Must come before any callback below, because a routine started there takes its reference
    // times and wait frame from these clocks.
    routines_.clocks = {time_.time, time_.unscaledTime, time_.frameCount};

    if (resumePending_) {
        resumePending_ = false;
        scene_->BroadcastPause(false);
    }
    // 1) input and UI pointer events
    input_.BeginFrame();
    if (onUiInput) {
        onUiInput();
    }
    // 2) first starts, 3) updates, 4) routines, 5) tweens and timers
    scene_->StartPending();
    scene_->UpdateAll();
    routines_.ResumeDue();
    tweens_->Advance(time_);
    // 6) what other threads and the platform posted
    dispatcher_.Drain();
    // 7) drawing
    if (drawingEnabled_) {
        BuildDrawList();
        if (onDraw) {
            onDraw(drawList_);
        }
    }
    // 8) deferred destruction and scene activation
    scene_->DestroyPending();
    // `inFrame_` is still true here, so a LoadScene call made by the scene builder waits for the
    // next frame instead of nesting.
    ActivatePendingScene();
    inFrame_ = false;
}

int Runtime::AddDrawPass(int order, DrawPass pass) {
    const int id = nextDrawPassId_++;
    // Stable: passes of the same order draw in the order they were added.
    const auto at = std::upper_bound(drawPasses_.begin(), drawPasses_.end(), order,
                                     [](int o, const DrawPassEntry& e) { return o < e.order; });
    // Adding order 10 to passes of order 0, 10 and 20 inserts it just before the 20.
    drawPasses_.insert(at, DrawPassEntry{id, order, std::move(pass)});
    return id;
}

void Runtime::RemoveDrawPass(int id) {
    std::erase_if(drawPasses_, [id](const DrawPassEntry& e) { return e.id == id; });
}

void Runtime::BuildDrawList() {
    drawList_.Clear();
    for (std::size_t i = 0; i < drawPasses_.size(); ++i) {
        drawPasses_[i].pass(drawList_);
    }
}

void Runtime::Shutdown() {
    if (shutDown_) {
        return;
    }
    // Set before the callbacks, so a Shutdown call from a quit handler, or the destructor after an
    // explicit Shutdown, returns at once.
    shutDown_ = true;
    quitting_ = true;
    scene_->BroadcastQuit();
    if (onQuit) {
        onQuit();
    }
    scene_->DestroyAll(false);
    // Catches what outlived the scene's objects, such as routines started without an owner.
    routines_.StopAll();
    tweens_->KillAll();
}

}  // namespace engine
