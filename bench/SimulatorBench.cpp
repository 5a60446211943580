// The simulator mid-fire: a gun of the shipped content firing as fast as it can — an AK47 or the
// M2 held on full-auto, a pistol or the revolver pressed every sixth frame — with casings, smoke,
// flash and the belt in motion. Game logic per frame (median, p99) and heap allocations per shot once the
// pools are warm; the whole frame drawn at 1280x720 on the software renderer, with the sprites
// shown from the pictures the renderer keeps and, beside it, drawn as triangles every frame; and
// the time from the fire button's press to the shot's first sample in the mixed audio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHome.h"
#include "app/GunDrill.h"
#include "engine/AudioMixer.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSystem.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressKeys.h"
#include "game/core/UIManager.h"
#include "game/guns/controllers/AutomaticController.h"
#include "game/modes/simulator/ScreenNormalModeSimulator.h"
#include "game/modes/simulator/SimulatorMode.h"

namespace {

using benchsupport::Percentile;

using Clock = std::chrono::steady_clock;

// The Home scene on the virtual clock with a gun loaded, chambered and ready to fire.
struct FiringSimulator : benchsupport::BenchHome {
    GunBase* gun = nullptr;
    engine::Vector2 fireButton;

    explicit FiringSimulator(bool sounds, GunType model = GunType::AK47, engine::Vector2 screenSize = {1920, 1080})
        : BenchHome("armory-bench-simulator", sounds, screenSize,
                    [](engine::PreferenceStore& store) { store.SetInt(ProgressKeys::kTutorialSimulator, 1); }) {
        if (!rt) {
            return;
        }
        SimulatorMode& mode = *GameManager::Instance()->simulator;
        const GunData* data = content->catalogue->Guns().GetData(model);
        if (data == nullptr || data->gunPrefab.simulator == nullptr) {
            return;
        }
        mode.SpawnGun(*data);
        gun = mode.Gun();
        app::GunDrill(*gun, *rt).Ready();
        automatic_ = dynamic_cast<AutomaticController*>(gun) != nullptr;
        ScreenNormalModeSimulator& screen = *UIManager::Instance()->GetScreen<ScreenNormalModeSimulator>();
        fireButton = rt->ui().Space().ReferenceToScreen(rt->ui().ReferenceRectOf(screen.btnShoot->object()).Center());
    }

    // Holds the fire button down from now on (a handgun: presses it every sixth frame), with
    // bullets for ever.
    void HoldFire() {
        gun->UpdateBullet(1000000);
        rt->input().QueuePointerDown(fireButton);
        Frame();
    }
    // One frame of firing.
    void Frame() {
        if (!automatic_ && ++frame_ % kPressEvery == 0) {
            rt->input().QueuePointerUp(fireButton);
            rt->RunFrames(1);
            rt->input().QueuePointerDown(fireButton);
        }
        rt->RunFrames(1);
    }

private:
    static constexpr int kPressEvery = 6;
    bool automatic_ = true;
    int frame_ = 0;
};

const GunType kModels[] = {GunType::AK47, GunType::M9, GunType::ANACONDA, GunType::M2MACHINE};

void BM_SimulatorFiringLogic(benchmark::State& state) {
    const GunType model = kModels[state.range(0)];
    state.SetLabel(std::string(GunTypeName(model)));
    FiringSimulator sim(false, model);
    if (sim.gun == nullptr) {
        state.SkipWithError("no template for this model yet");
        return;
    }
    sim.HoldFire();
    // Warm: pools, tweens and particles at their steady size, and the services' start-up done.
    for (int i = 0; i < 600; ++i) {
        sim.Frame();
    }
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    const float bulletsBefore = sim.gun->bulletCount;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = bench::ThreadAllocationCount();
        const auto t0 = Clock::now();
        sim.Frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        allocations += bench::ThreadAllocationCount() - allocationsBefore;
    }
    const double shots = static_cast<double>(bulletsBefore - sim.gun->bulletCount);
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["shots"] = shots;
    state.counters["allocations_per_shot"] = shots > 0 ? static_cast<double>(allocations) / shots : 0.0;
}
BENCHMARK(BM_SimulatorFiringLogic)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The frame drawn at 1280x720 on the software renderer; `cacheSprites` off draws every sprite as
// its triangles every frame, as the renderer did before it kept pictures of them.
void DrawFiringFrames(benchmark::State& state, bool cacheSprites) {
    const GunType model = kModels[state.range(0)];
    state.SetLabel(std::string(GunTypeName(model)));
    FiringSimulator sim(false, model, {1280, 720});
    if (sim.gun == nullptr) {
        state.SkipWithError("no template for this model yet");
        return;
    }
    engine::sdl::SdlBackend::Options options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    options.renderer = engine::sdl::SdlBackend::RendererKind::Software;
    options.cacheSprites = cacheSprites;
    auto created = engine::sdl::SdlBackend::Create(options);
    if (!created.backend) {
        state.SkipWithError(created.error.c_str());
        return;
    }
    created.backend->Attach(*sim.rt);
    sim.HoldFire();
    for (int i = 0; i < 120; ++i) {
        sim.Frame();
    }
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    int picturesMade = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sim.Frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        picturesMade += created.backend->LastFrameStats().spritesRasterized;
    }
    const engine::sdl::SdlRenderer::Stats& stats = created.backend->LastFrameStats();
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["geometry_calls"] = stats.geometryCalls;
    if (cacheSprites) {
        // Sprites shown from pictures and drawn as triangles in the last frame; pictures made
        // while measured (none once every pose of the recoil has one); the pictures' memory.
        state.counters["sprite_pictures"] = stats.spritePictures;
        state.counters["sprites_as_triangles"] = stats.spritesAsTriangles;
        state.counters["pictures_made"] = picturesMade;
        state.counters["picture_MB"] = static_cast<double>(stats.pictureBytes) / (1 << 20);
    }
    created.backend->Detach(*sim.rt);
}

void BM_SimulatorFrameDrawn(benchmark::State& state) { DrawFiringFrames(state, true); }
BENCHMARK(BM_SimulatorFrameDrawn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_SimulatorFrameDrawnAsTriangles(benchmark::State& state) { DrawFiringFrames(state, false); }
BENCHMARK(BM_SimulatorFrameDrawnAsTriangles)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(300);

// The press goes in at the start of a frame; the shot's voice joins the mixer in that frame, and
// the audio device's next buffer carries its first sample. The figure is the frames until the
// voice is there and where in the next buffer the sound begins.
void BM_ShotPressToFirstSample(benchmark::State& state) {
    FiringSimulator sim(true);
    if (sim.gun == nullptr) {
        state.SkipWithError("the simulator could not be set up");
        return;
    }
    constexpr int kBuffer = 512;  // frames the SDL device asks for at a time
    std::vector<float> out(static_cast<std::size_t>(kBuffer) * 2);
    int framesToVoice = 0;
    int sampleInBuffer = -1;
    for (auto _ : state) {
        sim.rt->RunFrames(60);  // the previous shot's sound long gone
        sim.rt->audio().Mix(out.data(), kBuffer);
        sim.gun->UpdateBullet(30);  // a press is one shot, whatever the mode
        sim.rt->input().QueuePointerDown(sim.fireButton);
        framesToVoice = 0;
        sampleInBuffer = -1;
        for (int frame = 1; frame <= 3 && sampleInBuffer < 0; ++frame) {
            sim.rt->RunFrames(1);
            framesToVoice = frame;
            sim.rt->audio().Mix(out.data(), kBuffer);
            for (int i = 0; i < kBuffer; ++i) {
                if (std::fabs(out[static_cast<std::size_t>(i) * 2]) > 1e-4f) {
                    sampleInBuffer = i;
                    break;
                }
            }
        }
        sim.rt->input().QueuePointerUp(sim.fireButton);
        sim.rt->RunFrames(1);
    }
    const double bufferMs = 1000.0 * kBuffer / engine::AudioMixer::kSampleRate;
    state.counters["frames_to_voice"] = framesToVoice;
    state.counters["first_sample_ms_into_buffer"] =
        sampleInBuffer >= 0 ? 1000.0 * sampleInBuffer / engine::AudioMixer::kSampleRate : -1.0;
    state.counters["worst_case_ms"] = 1000.0 / 60.0 * framesToVoice + bufferMs;
    state.counters["budget_ms"] = 1000.0 / 60.0 + bufferMs;
}
BENCHMARK(BM_ShotPressToFirstSample)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
