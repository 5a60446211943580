// Per-frame cost of the engine's own work, and heap allocations in the steady state of a gun
// firing full-auto (tweens with completions, delayed calls and a routine every frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// A minimal update, so the frame time is mostly the engine's cost of visiting 1000 components.
struct Spinner : Component {
    float angle = 0.0f;
    void OnUpdate() override { angle += Time().deltaTime * 90.0f; }
};

void BM_Frame1000Components200Tweens(benchmark::State& state) {
    Runtime rt;
    std::vector<Transform*> targets;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = rt.scene().CreateObject("spinner");
        o.AddComponent<Spinner>();
        if (i < 200) {
            targets.push_back(&o.transform());
        }
    }
    // Only the first 200 of the 1000 objects are tweened.
    for (Transform* t : targets) {
        rt.tweens().MoveLocalX(*t, 5.0f, 1.0f, {.ease = Ease::InOutSine, .loops = -1, .loopType = LoopType::Yoyo});
    }
    // Runs two frames before timing, so first-frame work stays out of the figure.
    rt.RunFrames(2);
    for (auto _ : state) {
        rt.Step();
    }
    state.counters["tweens"] = rt.tweens().ActiveCount();
}
BENCHMARK(BM_Frame1000Components200Tweens)->Unit(benchmark::kMicrosecond);

// What a gun does on every shot, one shot a frame.
struct Shooter : Component {
    Transform* slide = nullptr;
    Transform* casing = nullptr;
    Transform* body = nullptr;
    // Shared by all the callbacks below. They capture only `this`, so the component must still
    // exist when they run.
    int completions = 0;

    // Does nothing but wait, so its cost is that of starting, suspending and ending a routine.
    Routine Cooldown() { co_await WaitSeconds{0.1}; }

    void OnUpdate() override {
        TweenSet& tweens = runtime().tweens();
        // A new shot comes every frame, so the last slide tween may still be running. Killing it
        // keeps two tweens from driving the same x. Those of the body and casing are not killed
        // and may overlap from shot to shot.
        tweens.Kill(slide);
        tweens.MoveLocalX(*slide, 1.5f, 0.05f, {.ease = Ease::Linear, .onComplete = [this] { ++completions; }});
        tweens.MoveLocalX(*body, 0.05f, 0.05f, {.onComplete = [this] { ++completions; }});
        tweens.RotateLocalEuler(*body, {0, 0, -2}, 0.05f, RotateMode::Shortest,
                                {.onComplete = [this] { ++completions; }});
        tweens.PathLocal(*casing, {Vector3{0.5f, 1.0f, 0.0f}, Vector3{1.0f, -1.0f, 0.0f}}, 0.5f,
                         {.onComplete = [this] { ++completions; }});
        tweens.RotateLocalEuler(*casing, {0, 0, 360}, 0.5f, RotateMode::Beyond360,
                                {.onComplete = [this] { ++completions; }});
        tweens.ScaleLocal(*casing, 1.0f, 0.1f, {.onComplete = [this] { ++completions; }});
        tweens.DelayedCall(0.1, [this] { ++completions; });
        tweens.DelayedCall(
            0.6, [this] { ++completions; }, Life());
        StartRoutine(Cooldown());
    }
};

void BM_FiringGunAllocationsPerFrame(benchmark::State& state) {
    Runtime rt;
    // OnUpdate dereferences slide, body and casing without a null check, so all three must be set
    // before the first frame runs.
    auto& shooter = rt.scene().CreateObject("gun").AddComponent<Shooter>();
    shooter.slide = &rt.scene().CreateObject("slide", &shooter.transform()).transform();
    shooter.body = &rt.scene().CreateObject("body", &shooter.transform()).transform();
    shooter.casing = &rt.scene().CreateObject("casing", &shooter.transform()).transform();
    rt.RunFrames(600);  // warm the pools
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // This count covers the whole process, so allocations by other threads during the step are
        // included. Reading it on both sides of Step leaves out what the loop itself allocates.
        const std::uint64_t before = bench::AllocationCount();
        rt.Step();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    // The mean over the measured frames: 50 allocations in 25 frames give 2.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["live_tweens"] = rt.tweens().ActiveCount();
}
BENCHMARK(BM_FiringGunAllocationsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so only one source file of the program may contain it; the other benchmarks just
// register themselves.
BENCHMARK_MAIN();
