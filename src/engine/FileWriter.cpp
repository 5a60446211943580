// The writer thread: a queue of whole-file writes, appends and flush barriers, run in order.
#include "engine/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

// Queues file work from calling threads and carries it out on one writer thread. WriteAtomic,
// AppendLine and Flush add or merge tasks under mutex_ and signal wake_; Run takes them from the
// front and does the disk work with the mutex released. Whole files go through a temporary file
// and a rename, while appended lines go straight to their file. The low-level helpers return 0 or
// an errno, and Failed turns such an errno into a log entry and a call to the listener.
// RenameWithoutReplacing stands apart and runs on its caller's thread.
std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

void LogFailure(const std::filesystem::path& path, std::string_view step, int error) {
    Log::Error("Could not write " + path.string() + " (" + std::string(step) + "): " + ErrorText(error));
}

// Returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before any byte was written, so the same bytes are
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // write may accept only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// A rename is only durable once the folder that holds the name is flushed too.
int SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // errno is saved before close, which could overwrite it.
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// A bare file name has an empty parent path, which could not be opened as a folder, so "." stands
// in for it.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Puts the ".1" before the extension: "logs/game.log" becomes "logs/game.1.log".
std::filesystem::path RolledOverPath(const std::filesystem::path& path) {
    return FolderOf(path) / (path.stem().string() + ".1" + path.extension().string());
}

}  // namespace

FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex so that the change cannot fall between the writer's check of its
        // condition and its going to sleep, which would lose the wake-up and leave join waiting.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FileWriter::WriteAtomic(const std::filesystem::path& path, std::string content) {
    {
        const std::lock_guard lock(mutex_);
        // A task the writer has already taken is no longer in the queue, so content arriving
        // during a write gets a task of its own. A merged save keeps the earlier task's place in
        // the queue.
        const auto pending = std::find_if(queue_.begin(), queue_.end(), [&](const Task& task) {
            return task.kind == TaskKind::Atomic && task.path == path;
        });
        if (pending != queue_.end()) {
            pending->content = std::move(content);
        } else {
            Task task;
            task.kind = TaskKind::Atomic;
            task.path = path;
            task.content = std::move(content);
            queue_.push_back(std::move(task));
        }
    }
    wake_.notify_one();
}

void FileWriter::AppendLine(const std::filesystem::path& path, std::string_view line) {
    {
        const std::lock_guard lock(mutex_);
        // Lines that arrive while the thread is busy go out together in one open of the file.
        if (!queue_.empty() && queue_.back().kind == TaskKind::Append && queue_.back().path == path) {
            queue_.back().lines.emplace_back(line);
        } else {
            Task task;
            task.kind = TaskKind::Append;
            task.path = path;
            task.lines.emplace_back(line);
            queue_.push_back(std::move(task));
        }
    }
    wake_.notify_one();
}

void FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    // The queue runs in order, so once this barrier is reached everything before it is done.
    // A later save merged into an earlier pending write only makes that write newer.
    const std::uint64_t ticket = ++barriersIssued_;
    Task task;
    task.kind = TaskKind::Barrier;
    task.barrier = ticket;
    queue_.push_back(std::move(task));
    wake_.notify_one();
    // Waiting releases the mutex so the writer can take tasks. Only the writer passes barriers, so
    // calling Flush from the failure listener or the test hook would block forever. Tickets are
    // issued and queued under one lock and so pass in rising order, which makes >= enough for
    // several waiting callers.
    flushed_.wait(lock, [&] { return barriersPassed_ >= ticket; });
}

void FileWriter::SetRollOverBytes(std::uintmax_t bytes) { rollOverBytes_.store(bytes); }

std::uint64_t FileWriter::AtomicWriteCount() const { return atomicWrites_.load(); }

void FileWriter::SetBeforeWriteHookForTesting(std::function<void()> hook) {
    const std::lock_guard lock(mutex_);
    beforeWriteHook_ = std::move(hook);
}

// For the target "save.json", "save.json.tmp-a1B2c3" matches. The length is compared first, which
// keeps the later substr positions within the name.
bool FileWriter::IsTemporaryFileOf(std::string_view fileName, std::string_view target) {
    constexpr std::size_t kRandomLength = 6;  // the XXXXXX of mkostemp
    if (fileName.size() != target.size() + kTemporaryInfix.size() + kRandomLength ||
        fileName.substr(0, target.size()) != target ||
        fileName.substr(target.size(), kTemporaryInfix.size()) != kTemporaryInfix) {
        return false;
    }
    for (const char c : fileName.substr(target.size() + kTemporaryInfix.size())) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

void FileWriter::Run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;  // stopping, and everything handed over is written
            }
            // Moved out so the disk work can run without the lock, and so that later calls can no
            // longer change this task.
            task = std::move(queue_.front());
            queue_.pop_front();
            if (task.kind == TaskKind::Barrier) {
                // The tasks ahead of the barrier have already been executed, because this one
                // thread finishes each before taking the next.
                barriersPassed_ = task.barrier;
                flushed_.notify_all();
                continue;
            }
        }
        try {
            Execute(task);
        } catch (const std::exception& exception) {
            // Only memory exhaustion can get here; the thread must live on for later writes.
            Log::Error("Could not write " + task.path.string() + ": " + exception.what());
        }
    }
}

void FileWriter::Execute(const Task& task) {
    if (task.kind == TaskKind::Atomic) {
        std::function<void()> hook;
        {
            // Copied under the lock but called after it is released, so a hook that blocks does
            // not hold up threads that queue more work.
            const std::lock_guard lock(mutex_);
            hook = beforeWriteHook_;
        }
        if (hook) {
            hook();
        }
        WriteWholeFile(task.path, task.content);
        atomicWrites_.fetch_add(1);
    } else if (task.kind == TaskKind::Append) {
        AppendLines(task.path, task.lines);
    }
}

void FileWriter::SetFailureListener(std::function<void(const std::filesystem::path&, int)> listener) {
    const std::lock_guard lock(mutex_);
    failureListener_ = std::move(listener);
}

void FileWriter::Failed(const std::filesystem::path& path, std::string_view step, int error) {
    LogFailure(path, step, error);
    std::function<void(const std::filesystem::path&, int)> listener;
    {
        // The listener is called without the mutex, so it can queue another write without
        // deadlocking.
        const std::lock_guard lock(mutex_);
        listener = failureListener_;
    }
    if (listener) {
        listener(path, error);
    }
}

void FileWriter::WriteWholeFile(const std::filesystem::path& path, const std::string& content) {
    const std::filesystem::path folder = FolderOf(path);
    // The temporary file shares the target's folder because rename cannot move a file across file
    // systems.
    std::string temporary = (folder / (path.filename().string() + std::string(kTemporaryInfix) + "XXXXXX")).string();
    // mkostemp replaces the X's in place, so temporary then holds the real name for the rename or
    // unlink below.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Failed(path, "creating the temporary file", errno);
        return;
    }
    // The first error and its step are kept, and later steps are skipped except close, which has
    // to run either way. If the disk is full, for example, there is no fsync and no rename, and
    // the temporary file is removed.
    int error = WriteAll(fd, content);
    const char* step = "writing";
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
        step = "flushing to disk";
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
        step = "closing";
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        step = "renaming into place";
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        Failed(path, step, error);
        return;
    }
    if (const int syncError = SyncFolder(folder); syncError != 0) {
        Failed(path, "flushing the folder", syncError);
    }
}

// Writes one batch of lines through a single descriptor, tracking the size itself to decide when
// to roll over. A failed open or write ends the batch, and its remaining lines are not retried.
void FileWriter::AppendLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    const std::uintmax_t limit = rollOverBytes_.load();
    const auto open = [&] { return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600); };
    int fd = open();
    if (fd < 0) {
        Failed(path, "opening", errno);
        return;
    }
    struct stat info {};
    std::uintmax_t size = ::fstat(fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    bool rolledOver = false;
    for (const std::string& line : lines) {
        // The extra byte is the newline. With a limit of 100 and 95 bytes in the file, a line of 4
        // characters still fits, while one of 5 makes 101 and rolls the file over.
        const std::uintmax_t bytes = line.size() + 1;
        // An empty file takes the line even if it alone is over the limit.
        if (size > 0 && size + bytes > limit) {
            ::close(fd);
            if (std::rename(path.c_str(), RolledOverPath(path).c_str()) != 0) {
                Failed(path, "rolling over", errno);
            }
            fd = open();
            if (fd < 0) {
                Failed(path, "opening", errno);
                return;
            }
            size = 0;
            rolledOver = true;
        }
        if (const int error = WriteAll(fd, line + '\n'); error != 0) {
            // Half a line would run into the next one: the file ends where the last whole line did.
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
                Failed(path, "cutting off a part of a line", errno);
            }
            Failed(path, "appending", error);
            ::close(fd);
            return;
        }
        size += bytes;
    }
    if (::fdatasync(fd) != 0) {
        Failed(path, "flushing to disk", errno);
    }
    ::close(fd);
    if (rolledOver) {
        if (const int syncError = SyncFolder(FolderOf(path)); syncError != 0) {
            Failed(path, "flushing the folder", syncError);
        }
    }
}

int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // These two mean that the flag or the call is not supported; any other error, such as EEXIST,
    // is the real answer.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // The file system cannot refuse to replace; a hard link fails on an existing name instead.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    // Until the unlink the file has both names, so a failure here leaves both in place and returns
    // the errno.
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

}  // namespace engine
