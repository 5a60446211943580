// Saves ever-changing preferences in a loop until it is killed, so a test can kill a save at a
// random moment and check that the file on disk is whole. Usage: PrefsSaveLoop FOLDER
// Each save holds "iteration" and a "payload" of tens of KB that only that iteration has.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "helpers/SaveLoopPayload.h"

namespace {}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: PrefsSaveLoop FOLDER\n");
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
    // Carries on from the last run, so every file a test finds is newer than the one before.
    for (int iteration = store.GetInt("iteration") + 1;; ++iteration) {
        store.SetInt("iteration", iteration);
        store.SetString("payload", testsupport::SaveLoopPayload(iteration));
        store.Save();
    }
}
