// The one background thread that every file the game writes goes through, so the main thread
// never waits for the disk. Whole files are replaced atomically; saves of one file that pile up
// during a write are merged so only the newest content is written next. Log files are appended
// to a line at a time and rolled over when they grow too big. Failures are logged, never thrown.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class FileWriter {
public:
    static constexpr std::uintmax_t kDefaultRollOverBytes = std::uintmax_t{10} * 1024 * 1024;
    // Temporary files are named "<target>.tmp-XXXXXX" (six letters or digits) in the target's folder.
    static constexpr std::string_view kTemporaryInfix = ".tmp-";

    FileWriter();
    ~FileWriter();  // writes everything handed over, then stops the thread
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Replaces the file with content: a temporary file in the same folder is written, flushed
    // to disk and renamed over the old one, then the folder is flushed. Content handed over for
    // a path whose previous write has not started yet replaces that pending content.
    void WriteAtomic(const std::filesystem::path& path, std::string content);

    // Appends line and a newline. When the file would grow past the roll-over size it is first
    // renamed to "<stem>.1<extension>" (replacing an older one) and a fresh file is started.
    void AppendLine(const std::filesystem::path& path, std::string_view line);

    // Blocks until everything handed over before the call is on disk.
    void Flush();

    void SetRollOverBytes(std::uintmax_t bytes);

    // Called on the writer thread with the file and the errno of every write that failed (the
    // file on disk stays as it was, a whole-file write's temporary file is removed, an append is
    // cut back to its last whole line), so the game can tell the player. Empty: nobody is told.
    void SetFailureListener(std::function<void(const std::filesystem::path&, int error)> listener);

    // Whole-file writes done so far (each merged group counts once); for tests.
    [[nodiscard]] std::uint64_t AtomicWriteCount() const;

    // Runs on the writer thread just before each whole-file write; tests use it to hold a write
    // in progress while more content arrives.
    void SetBeforeWriteHookForTesting(std::function<void()> hook);

    // Whether fileName is one of the temporary files made while writing a file named target.
    [[nodiscard]] static bool IsTemporaryFileOf(std::string_view fileName, std::string_view target);

private:
    enum class TaskKind { Atomic, Append, Barrier };

    struct Task {
        TaskKind kind = TaskKind::Atomic;
        std::filesystem::path path;
        std::string content;             // Atomic: the whole file
        std::vector<std::string> lines;  // Append: lines without their newline
        std::uint64_t barrier = 0;       // Barrier: the Flush ticket it releases
    };

    void Run();
    void Execute(const Task& task);
    void WriteWholeFile(const std::filesystem::path& path, const std::string& content);
    void AppendLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
    // Logs the failure and tells the listener.
    void Failed(const std::filesystem::path& path, std::string_view step, int error);

    std::mutex mutex_;
    std::condition_variable wake_;     // the thread waits here for work
    std::condition_variable flushed_;  // Flush waits here for its barrier
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::uint64_t barriersIssued_ = 0;
    std::uint64_t barriersPassed_ = 0;
    std::function<void()> beforeWriteHook_;
    std::function<void(const std::filesystem::path&, int)> failureListener_;
    std::atomic<std::uintmax_t> rollOverBytes_{kDefaultRollOverBytes};
    std::atomic<std::uint64_t> atomicWrites_{0};
    std::thread thread_;  // last, so it starts after everything it uses exists
};

// Renames from to to unless to already exists. Returns 0, or the errno of the failure
// (EEXIST when to is taken).
[[nodiscard]] int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine
