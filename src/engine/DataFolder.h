// The data folder that holds everything Armory keeps between runs: where it is by default, making
// it private to the player, locking it while a game runs, and moving it aside for --reset-data.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/armory, or ~/.local/share/armory when XDG_DATA_HOME is unset, empty or not an
// absolute path. Empty when no home folder is known either.
[[nodiscard]] std::filesystem::path DefaultDataFolder();

// Creates the folder (and missing parents); a folder it creates gets mode 0700. Returns the
// problem, or nothing when the folder is ready.
[[nodiscard]] std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder);

// Holds an exclusive lock on the folder (flock of its ".lock" file) for as long as it lives, so
// that two games never write the same files.
class DataFolderLock {
public:
    struct AcquireResult;
    static constexpr std::string_view kLockFileName = ".lock";

    // Never waits: when another process holds the lock, fails with a message saying so.
    [[nodiscard]] static AcquireResult Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

private:
    DataFolderLock(int fd, std::filesystem::path folder);
    void Release();

    int fd_ = -1;  // the open .lock file; closing it releases the lock
    std::filesystem::path folder_;
};

struct DataFolderLock::AcquireResult {
    std::optional<DataFolderLock> lock;
    std::string error;  // empty when lock holds the lock
};

struct DataFolderReset {
    std::optional<std::filesystem::path> movedTo;  // where the old folder went; none if there was none
    std::string error;                             // why nothing was moved; empty on success

    [[nodiscard]] bool Ok() const { return error.empty(); }
};

// Moves the folder aside, beside it, to "armory.old-<local YYYYMMDDTHHMMSS>" (with "-<counter>"
// added when that is taken), so the next start begins fresh. Refuses, moving nothing, when the
// folder holds anything but Armory's own files or another game holds its lock; call it before
// locking the folder. A missing folder is fine: there is nothing to move.
[[nodiscard]] DataFolderReset ResetDataFolder(const std::filesystem::path& folder,
                                              std::chrono::system_clock::time_point now);

// Whether a file of this name in the data folder is one Armory makes.
[[nodiscard]] bool IsArmoryFileName(std::string_view fileName);

}  // namespace engine
