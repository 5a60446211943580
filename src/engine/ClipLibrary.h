// Every sound of the game by name. Loading reads all the recipes at once (a few milliseconds)
// and hands out clip handles straight away; one worker thread then synthesises them, shortest
// first, so clicks and shots are ready almost at once and the music a little later. Nothing
// here ever makes a frame wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/SoundSynth.h"

namespace engine {

class ClipLibrary {
public:
    struct LoadResult {
        std::vector<AudioClip> clips;
        // The first bad file, as "file: JSON path: problem"; nothing from the folder is loaded then.
        std::string error;
        [[nodiscard]] bool Ok() const { return error.empty(); }
    };

    ClipLibrary();
    // Stops the worker; a clip still being made is abandoned and never becomes ready.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Reads every *.json file in the folder (not its subfolders); each names the clip after
    // itself (shot_rifle.json is "shot_rifle"). Without `synthesize` the clips are only named:
    // they never get their samples (tests that need no sound skip the work).
    LoadResult Load(const std::filesystem::path& folder, bool synthesize = true);
    // Queues one recipe already read; a name that is taken is refused with an empty clip.
    AudioClip Add(SoundRecipe recipe);

    // The clip of that name; an empty clip, and one warning per name, when there is none.
    [[nodiscard]] AudioClip Get(std::string_view name) const;
    [[nodiscard]] bool Contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    [[nodiscard]] std::vector<std::string> Names() const;

    [[nodiscard]] bool AllReady() const;
    // Blocks until every queued clip is ready or the time is up; true when all are ready. For
    // tests and benchmarks; the game never waits.
    [[nodiscard]] bool WaitAllReady(double timeoutSeconds) const;

private:
    struct Job {
        SoundRecipe recipe;
        AudioClip clip;
    };

    void Queue(std::vector<Job> jobs);
    void Work();

    std::map<std::string, AudioClip, std::less<>> clips_;
    mutable std::set<std::string, std::less<>> warnedMissing_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::size_t unfinished_ = 0;  // queued or being made
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace engine
