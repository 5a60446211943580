// Saves ever-changing preferences in a loop until it is killed, so a test can kill a save at a
// random moment and check that the file on disk is whole. Usage: PrefsSaveLoop FOLDER
// Each save holds "iteration" and a "payload" of tens of KB that only that iteration has.
#include <optional>
#include <string>

#include "engine/FileWriter.h"
#include "engine/PreferenceStore.h"
#include "helpers/SaveLoopPayload.h"
#include "helpers/SaveLoopStart.h"

int main(int argc, char** argv) {
    engine::FileWriter writer;
    int status = 0;
    std::optional<engine::PreferenceStore> opened =
        testsupport::StartSaveLoop(argc, argv, "PrefsSaveLoop", writer, status);
    if (!opened) {
        return status;
    }
    engine::PreferenceStore& store = *opened;
    // Carries on from the last run, so every file a test finds is newer than the one before.
    for (int iteration = store.GetInt("iteration") + 1;; ++iteration) {
        store.SetInt("iteration", iteration);
        store.SetString("payload", testsupport::SaveLoopPayload(iteration));
        store.Save();
    }
}
