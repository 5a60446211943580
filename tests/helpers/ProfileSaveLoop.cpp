// Saves a changing profile the way the game does (DataManager::SaveData of the "DataUser"
// section, through the preference store's writer thread) as fast as it can, until it is killed.
// Every eighth save it waits until that save is on disk and says so on stdout ("flushed N"), so
// whoever kills it knows what the store must at least hold. It carries on from the iteration it
// finds stored. Usage: ProfileSaveLoop FOLDER
#include <cstdio>
#include <optional>
#include <string>

#include "engine/FileWriter.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "game/core/DataManager.h"
#include "helpers/ProfilePayload.h"
#include "helpers/SaveLoopStart.h"

int main(int argc, char** argv) {
    engine::FileWriter writer;
    int status = 0;
    std::optional<engine::PreferenceStore> opened =
        testsupport::StartSaveLoop(argc, argv, "ProfileSaveLoop", writer, status);
    if (!opened) {
        return status;
    }
    engine::PreferenceStore& store = *opened;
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
