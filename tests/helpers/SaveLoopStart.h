// What both save loops do first: take the data folder from the command line, log to stderr and
// open the preference store there through `writer`. Nothing, after saying why on stderr, when
// they cannot start (2 for a bad command line, 1 for a store that will not open: `status`).
#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace testsupport {

inline std::optional<engine::PreferenceStore> StartSaveLoop(int argc, char** argv, const char* name,
                                                            engine::FileWriter& writer, int& status) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", name);
        status = 2;
        return std::nullopt;
    }
    engine::Log::AddSink(std::make_shared<engine::StderrSink>());
    engine::PreferenceStore::OpenResult opened = engine::PreferenceStore::Open(argv[1], writer);
    if (!opened.store) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        status = 1;
    }
    return std::move(opened.store);
}

}  // namespace testsupport
