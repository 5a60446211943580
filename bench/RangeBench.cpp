// A range level: the whole frame drawn at 1280x720 on the software renderer — the lane's scenery,
// the board with ten holes, the first-person gun swaying, the scope's zoom view for a scoped gun and
// the gameplay screen's widgets — median and p99; and game logic per frame while a finger aims
// across the screen and the fire button is held (an AK47 on full-auto), with the heap allocations
// of each shot.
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
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSystem.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ScreenMenu.h"
#include "game/core/UIManager.h"
#include "game/modes/range/MeteBoard.h"
#include "game/modes/range/PlayerShootingRangeController.h"
#include "game/modes/range/ScreenShootingRangeGameplay.h"
#include "game/modes/range/ShootingRangeMode.h"

namespace {

using benchsupport::Percentile;

using Clock = std::chrono::steady_clock;

// The Home scene on the virtual clock with a range level of `model` running at 10 m, bullets for
// ever, ten holes on the board and the sway under way.
struct RangeLevel : benchsupport::BenchHome {
    PlayerShootingRangeController* shooter = nullptr;
    engine::Vector2 fireButton;

    RangeLevel(GunType model, engine::Vector2 screenSize)
        : BenchHome("armory-bench-range", false, screenSize,
                    [](engine::PreferenceStore& store) { store.SetInt(ProgressKeys::kFirstMaster, 1); }) {
        if (!rt) {
            return;
        }
        const ShootingRangeContent* level = content->catalogue->ShootingRange().GetData(model);
        if (level == nullptr || level->gunPrefab.simulator == nullptr) {
            return;
        }
        UIManager::Instance()->HideScreen<ScreenMenu>();
        ShootingRangeMode& range = *GameManager::Instance()->shootingRange;
        range.OnShow(*level, 0);
        rt->RunFrames(1);
        shooter = range.currentPlayer.Get();
        shooter->bullet = 1000000;
        for (int i = 0; i < 10; ++i) {
            const float turn = static_cast<float>(i) * 0.63f;
            const float reach = 0.15f * static_cast<float>(i);
            range.currentBoard->OnFire(
                range.currentBoard->container->TransformPoint({reach * std::cos(turn), reach * std::sin(turn), 0}));
        }
        rt->RunFrames(150);  // the sway under way, the flash and the emoji over
        const engine::UiSystem& ui = rt->ui();
        fireButton = ui.Space().ReferenceToScreen(
            ui.ReferenceRectOf(UIManager::Instance()->GetScreen<ScreenShootingRangeGameplay>()->btnFire->object())
                .Center());
    }

    // A finger circling over the range while another holds fire is more than one pointer; the
    // aiming finger is the primary one, and the fire button is held by its own press each frame.
    void AimFrame(int frame) {
        const float turn = static_cast<float>(frame) * 0.05f;
        rt->input().QueuePointerMove({400.0f + 120.0f * std::cos(turn), 300.0f + 120.0f * std::sin(turn)});
        rt->RunFrames(1);
    }
};

const GunType kModels[] = {GunType::AK47, GunType::AWM};

void BM_RangeLevelFrameDrawn(benchmark::State& state) {
    const GunType model = kModels[state.range(0)];
    state.SetLabel(std::string(GunTypeName(model)) + (model == GunType::AWM ? " scoped" : ""));
    RangeLevel level(model, {1280, 720});
    if (level.shooter == nullptr) {
        state.SkipWithError("the range level could not be set up");
        return;
    }
    engine::sdl::SdlBackend::Options options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    options.renderer = engine::sdl::SdlBackend::RendererKind::Software;
    auto created = engine::sdl::SdlBackend::Create(options);
    if (!created.backend) {
        state.SkipWithError(created.error.c_str());
        return;
    }
    created.backend->Attach(*level.rt);
    level.rt->RunFrames(30);
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.rt->RunFrames(1);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["budget_ms"] = 1000.0 / 60.0 / 2.0;
    const engine::sdl::SdlRenderer::Stats& stats = created.backend->LastFrameStats();
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["geometry_calls"] = stats.geometryCalls;
    // Sprites shown from the renderer's pictures and drawn as triangles in the last frame.
    state.counters["sprite_pictures"] = stats.spritePictures;
    state.counters["sprites_as_triangles"] = stats.spritesAsTriangles;
    created.backend->Detach(*level.rt);
}
BENCHMARK(BM_RangeLevelFrameDrawn)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(300);

// Game logic alone: a finger dragging the aim round in circles every frame, or the fire button held
// on the AK47 (a shot every 0.1 s, each a ray, a hole and a record).
void BM_RangeLogicAimingAndFiring(benchmark::State& state) {
    const bool firing = state.range(0) == 1;
    state.SetLabel(firing ? "firing" : "aiming");
    RangeLevel level(GunType::AK47, {1920, 1080});
    if (level.shooter == nullptr) {
        state.SkipWithError("the range level could not be set up");
        return;
    }
    engine::Input& input = level.rt->input();
    input.QueuePointerDown(firing ? level.fireButton : engine::Vector2{400, 300});
    level.rt->RunFrames(1);
    int frame = 0;
    for (int i = 0; i < 300; ++i) {
        if (firing) {
            level.rt->RunFrames(1);
        } else {
            level.AimFrame(frame++);
        }
    }
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    const int bulletsBefore = level.shooter->bullet;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = bench::ThreadAllocationCount();
        const auto t0 = Clock::now();
        if (firing) {
            level.rt->RunFrames(1);
        } else {
            level.AimFrame(frame++);
        }
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        allocations += bench::ThreadAllocationCount() - allocationsBefore;
    }
    const double shots = static_cast<double>(bulletsBefore - level.shooter->bullet);
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["shots"] = shots;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frameMs.size());
    state.counters["allocations_per_shot"] = shots > 0 ? static_cast<double>(allocations) / shots : 0.0;
}
BENCHMARK(BM_RangeLogicAimingAndFiring)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
