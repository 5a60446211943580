// Reading a folder of recipes and synthesising them on a worker thread.
#include "engine/ClipLibrary.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/Log.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// The worker yields to the game and audio threads: on a two-core phone it must never take a
// frame's time from them.
void LowerThisThreadsPriority() {
#if defined(__linux__)
    // On Linux a nice value belongs to a thread, so passing the thread's own id leaves the rest of
    // the process as it was. A failure is ignored: the work then simply runs at normal priority.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    static_cast<void>(setpriority(PRIO_PROCESS, thread, 10));
#endif
}

}  // namespace

// No thread exists yet; Queue starts it with the first job.
ClipLibrary::ClipLibrary() = default;

ClipLibrary::~ClipLibrary() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Render is handed this flag, so that a long track under way can be cut short instead of
        // holding up the join.
        cancel_.store(true);
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

ClipLibrary::LoadResult ClipLibrary::Load(const std::filesystem::path& folder, bool synthesize) {
    LoadResult result;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        result.error = folder.string() + ": no such folder";
        return result;
    }
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".json" && it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        result.error = folder.string() + ": cannot be listed (" + error.message() + ")";
        return result;
    }
    // Name order, so that the first error reported does not depend on the file system.
    std::sort(files.begin(), files.end());

    // Jobs are gathered first and clips_ is filled only once every file has passed, so a failed
    // Load adds nothing.
    std::vector<Job> jobs;
    std::set<std::string, std::less<>> names;
    for (const std::filesystem::path& file : files) {
        SoundSynth::ParseResult parsed = SoundSynth::ParseFile(file);
        if (!parsed.Ok()) {
            result.error = std::move(parsed.error);
            return result;
        }
        SoundRecipe& recipe = *parsed.recipe;
        // Contains catches names from earlier loads, and the local set catches two files in this
        // folder that share one.
        if (Contains(recipe.name) || names.count(recipe.name) != 0) {
            result.error = file.string() + ": a sound named \"" + recipe.name + "\" is already loaded";
            return result;
        }
        names.insert(recipe.name);
        // Has to come before the recipe is moved into its job on the next line.
        AudioClip clip = AudioClip::Pending(recipe.name, recipe.duration, recipe.channels);
        jobs.push_back(Job{std::move(recipe), std::move(clip)});
    }
    for (const Job& job : jobs) {
        clips_.emplace(job.recipe.name, job.clip);
        result.clips.push_back(job.clip);
    }
    // Without synthesis the jobs are dropped and never counted, so AllReady does not wait for
    // them.
    if (synthesize) {
        Queue(std::move(jobs));
    }
    return result;
}

AudioClip ClipLibrary::Add(SoundRecipe recipe) {
    if (Contains(recipe.name)) {
        Log::Warning("A sound named \"" + recipe.name + "\" is already loaded");
        return {};
    }
    AudioClip clip = AudioClip::Pending(recipe.name, recipe.duration, recipe.channels);
    clips_.emplace(recipe.name, clip);
    std::vector<Job> jobs;
    jobs.push_back(Job{std::move(recipe), clip});
    Queue(std::move(jobs));
    return clip;
}

void ClipLibrary::Queue(std::vector<Job> jobs) {
    if (jobs.empty()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        for (Job& job : jobs) {
            jobs_.push_back(std::move(job));
        }
        // Shortest first: the many short effects are ready long before the one long track.
        std::stable_sort(jobs_.begin(), jobs_.end(),
                         [](const Job& a, const Job& b) { return a.recipe.duration < b.recipe.duration; });
        // The elements were moved from, but the vector keeps its size, so the count is right.
        unfinished_ += jobs.size();
        // One worker serves all queues: it stays joinable until the destructor joins it. Starting
        // it under the lock is fine, as it waits for the mutex before looking at the jobs.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { Work(); });
        }
    }
    changed_.notify_all();
}

void ClipLibrary::Work() {
    LowerThisThreadsPriority();
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Rendering runs unlocked, so that Queue and AllReady are not held up for the length of a
        // track.
        lock.unlock();
        std::vector<float> samples = SoundSynth::Render(job.recipe, &cancel_);
        // A cancelled render may be incomplete, so its samples are not handed to the clip.
        if (!cancel_.load()) {
            job.clip.SetPackedSamples(std::move(samples));
        }
        lock.lock();
        // Lowered only after the samples are set, so a count of zero means that no queued clip is
        // still being rendered.
        --unfinished_;
        // WaitAllReady sleeps on the same condition variable as the worker.
        changed_.notify_all();
    }
}

AudioClip ClipLibrary::Get(std::string_view name) const {
    const auto found = clips_.find(name);
    if (found != clips_.end()) {
        return found->second;
    }
    // insert reports true only the first time, so a missing name asked for every frame is logged
    // once.
    if (warnedMissing_.insert(std::string(name)).second) {
        Log::Warning("There is no sound named \"" + std::string(name) + "\"");
    }
    return {};
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) {
        names.push_back(name);
    }
    return names;
}

bool ClipLibrary::AllReady() const {
    const std::lock_guard lock(mutex_);
    return unfinished_ == 0;
}

bool ClipLibrary::WaitAllReady(double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    // On a timeout this returns the condition as it stands then, so a timeout of 0 merely asks
    // whether all is done.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return unfinished_ == 0; });
}

}  // namespace engine
