// Saves a changing profile the way the game does (DataManager::SaveData of the "DataUser"
// section, through the preference store's writer thread) as fast as it can, until it is killed.
// Every eighth save it waits until that save is on disk and says so on stdout ("flushed N"), so
// whoever kills it knows what the store must at least hold. It carries on from the iteration it
// finds stored. Usage: ProfileSaveLoop FOLDER
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "game/core/DataManager.h"
#include "helpers/ProfilePayload.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ProfileSaveLoop FOLDER\n");
        return 2;
    }
    engine::Log::AddSink(std::make_shared<engine::StderrSink>());
    engine::FileWriter writer;
    engine::PreferenceStore::OpenResult opened = engine::PreferenceStore::Open(argv[1], writer);
    if (!opened.store) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 1;
    }
    engine::PreferenceStore& store = *opened.store;
    engine::Runtime runtime;
    runtime.SetPrefs(&store);
    int iteration = 0;
    if (const std::optional<DataSaveUser> stored = DataManager::PeekData<DataSaveUser>("DataUser")) {
        iteration = testsupport::IterationOf(*stored).value_or(0);
    }
    for (++iteration;; ++iteration) {
        DataManager::SaveData("DataUser", testsupport::ProfileFor(iteration));
        if (iteration % 8 == 0) {
            store.Flush();
            std::printf("flushed %d\n", iteration);
            std::fflush(stdout);
        }
    }
}
