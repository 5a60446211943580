// Reading the gun folder: every template checked and built, editions laid over their bases, and
// the catalogue pictures composed — work that sits on the start-up path.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/guns/GunLibrary.h"

namespace {

void BM_LoadGunLibrary(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "guns";
    for (auto _ : state) {
        GunLibrary::LoadResult loaded = GunLibrary::Load(folder);
        if (!loaded.Ok()) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.library);
    }
}
BENCHMARK(BM_LoadGunLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
