// `make soak`, first half: the killed-save soak. ProfileSaveLoop saves a changing profile as fast
// as it can while this kills it at random moments, KILLS times; after every kill the store must
// load the old or the new profile, never a torn or empty one (tests/helpers/KilledSaves.h).
// Usage: KilledSaveSoak HELPER KILLS [SEED]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "helpers/KilledSaves.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: KilledSaveSoak HELPER KILLS [SEED]\n");
        return 2;
    }
    const int kills = std::atoi(argv[2]);
    const std::uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // On the disk the game's data lives on, not a memory file system: the renames and flushes
    // are the real ones.
    const testsupport::TempDir dir("armory-soak");
    const auto start = std::chrono::steady_clock::now();
    // Kills from at once to 40 ms after the start: before the first save, during the first
    // writes, and deep into the loop.
    const testsupport::KilledSavesResult result = testsupport::RunKilledSaves(argv[1], dir.path(), kills, seed, 40000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "killed-save soak: %d kills in %.0f s (seed %llu), %d before the first save reached the disk, "
        "the last profile found was save %d\n",
        result.kills, seconds, static_cast<unsigned long long>(seed), result.killsBeforeAnySave, result.lastIteration);
    if (!result.Ok()) {
        std::printf("killed-save soak: FAILED: %s\n", result.failure.c_str());
        return 1;
    }
    std::printf("killed-save soak: every kill left the old or the new profile, whole\n");
    return 0;
}
