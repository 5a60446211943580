// Killing a saving game at random moments, over and over: ProfileSaveLoop saves a changing
// profile as fast as it can while this kills it (SIGKILL) a random time after its start, then
// opens the store as the next start would. After every kill the store must open without a
// damaged file kept aside and hold a whole profile: one the helper saved, at least as new as the
// last one it reported flushed and as the one found after the kill before, never a torn, mixed
// or empty one. The killed-save test runs a few dozen kills; `make soak` runs 10,000.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/Base64.h"
#include "engine/FileWriter.h"
#include "engine/JsonRecord.h"
#include "engine/PreferenceStore.h"
#include "helpers/ProfilePayload.h"

extern char** environ;

namespace testsupport {

struct KilledSavesResult {
    int kills = 0;
    int killsBeforeAnySave = 0;  // the store was still empty: the helper had saved nothing yet
    int lastIteration = 0;       // the newest profile found after a kill
    std::string failure;         // the first broken promise; empty when every kill held

    [[nodiscard]] bool Ok() const { return failure.empty(); }
};

namespace killedsaves {

// The whole text the helper wrote before it died.
inline std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The last "flushed N" the helper said, 0 for none.
inline int LastFlushed(const std::string& output) {
    const std::size_t at = output.rfind("flushed ");
    if (at == std::string::npos) {
        return 0;
    }
    const std::size_t end = output.find('\n', at);
    if (end == std::string::npos) {
        // Cut off mid-line by the kill: the line before it is the last whole one.
        return LastFlushed(output.substr(0, at));
    }
    return std::stoi(output.substr(at + 8, end - at - 8));
}

}  // namespace killedsaves

// `kills` runs of the helper in `folder`, each killed after a random wait of up to
// `longestWaitMicroseconds`, drawn from `seed`.
inline KilledSavesResult RunKilledSaves(const std::filesystem::path& helper, const std::filesystem::path& folder,
                                        int kills, std::uint64_t seed, int longestWaitMicroseconds) {
    KilledSavesResult result;
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> wait(0, longestWaitMicroseconds);
    const std::string helperPath = helper.string();
    const std::string folderPath = folder.string();
    int previous = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::string at = "kill " + std::to_string(kill + 1) + ": ";
        int out[2] = {-1, -1};
        if (::pipe(out) != 0) {
            result.failure = at + "no pipe";
            return result;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* const argv[] = {const_cast<char*>(helperPath.c_str()), const_cast<char*>(folderPath.c_str()), nullptr};
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, helperPath.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            result.failure = at + "cannot start " + helperPath;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string output = killedsaves::ReadAll(out[0]);
        ::close(out[0]);
        ++result.kills;
        if (!WIFSIGNALED(status)) {
            result.failure = at + "the helper ended by itself with status " + std::to_string(WEXITSTATUS(status));
            return result;
        }
        const int flushed = killedsaves::LastFlushed(output);

        // The next start's view of the folder.
        engine::FileWriter writer;
        engine::PreferenceStore::OpenResult opened = engine::PreferenceStore::Open(folder, writer);
        if (!opened.store) {
            result.failure = at + "the store does not open: " + opened.error;
            return result;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != engine::PreferenceStore::kFileName) {
                result.failure = at + "the folder holds " + name + " beside the store";
                return result;
            }
        }
        if (!opened.store->HasKey("DataUser")) {
            if (previous != 0 || flushed != 0) {
                result.failure = at + "the profile is gone (the last one found was " + std::to_string(previous) +
                                 ", the last flushed " + std::to_string(flushed) + ")";
                return result;
            }
            ++result.killsBeforeAnySave;
            continue;
        }
        const std::optional<std::string> bytes = engine::Base64Decode(opened.store->GetString("DataUser"));
        const engine::RecordResult<DataSaveUser> profile =
            bytes ? engine::ReadRecord<DataSaveUser>(*bytes) : engine::RecordResult<DataSaveUser>{};
        const std::optional<int> iteration = profile.Ok() ? IterationOf(*profile.value) : std::nullopt;
        if (!iteration || engine::WriteRecord(*profile.value) != engine::WriteRecord(ProfileFor(*iteration))) {
            result.failure = at + "the stored profile is not one the helper saved";
            return result;
        }
        if (*iteration < previous || *iteration < flushed) {
            result.failure = at + "the stored profile is " + std::to_string(*iteration) + ", older than " +
                             (*iteration < previous ? "the one found before, " + std::to_string(previous)
                                                    : "the one flushed, " + std::to_string(flushed));
            return result;
        }
        previous = *iteration;
        result.lastIteration = *iteration;
    }
    return result;
}

}  // namespace testsupport
