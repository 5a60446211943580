// Finding, preparing, locking and resetting the data folder.
#include "engine/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/FileWriter.h"

namespace engine {

namespace {

// Every file Armory itself puts in the data folder, besides the kept-aside damaged preferences
// and the writer's temporary files.
constexpr std::array<std::string_view, 7> kArmoryFileNames = {
    "prefs.json", "analytics.jsonl", "analytics.1.jsonl", "notifications.json", "remote_config.json",
    "armory.log", ".lock",
};
// Matched as a prefix by IsArmoryFileName, which wants at least one more character after it.
constexpr std::string_view kCorruptPrefix = "prefs.json.corrupt-";
constexpr std::string_view kResetPrefix = "armory.old-";

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::filesystem::path HomeFolder() {
    // HOME wins over the password database; set but empty counts as unset.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found still null when the user has no entry, so both are tested.
    // The strings of entry lie in buffer; the returned path takes its own copy before buffer goes
    // away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    return {};
}

std::string LocalStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    ::tzset();  // localtime_r alone may keep a time zone read before TZ changed
    ::localtime_r(&seconds, &parts);
    std::array<char, 32> text{};
    // The length leaves out the terminator: 20261230T210005 gives 15.
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%S", &parts);
    return std::string(text.data(), length);
}

// "/a/b/" and "b/." name the same folder as "/a/b"; its parent and name must be the real ones.
std::filesystem::path Normalized(const std::filesystem::path& folder) {
    std::error_code ignored;
    // lexically_normal works on the text alone, so symbolic links are not resolved and
    // ResetDataFolder can still see that the folder is one.
    std::filesystem::path result = std::filesystem::absolute(folder, ignored).lexically_normal();
    // A trailing slash survives normalising as an empty file name: "/a/b/" has the parent "/a/b",
    // which is the folder itself. The root has no name to recover and stays as it is.
    if (!result.has_filename() && result.has_parent_path() && result != result.root_path()) {
        result = result.parent_path();
    }
    return result;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome != '\0') {
        // Relative values are invalid by the XDG rules and are ignored like an unset one.
        if (const std::filesystem::path path(dataHome); path.is_absolute()) {
            return path / "armory";
        }
    }
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        // PrepareDataFolder turns this empty path into a message for the player.
        return {};
    }
    return home / ".local" / "share" / "armory";
}

std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return "No data folder is known (HOME is not set); give one with --data-dir.";
    }
    const std::string shown = folder.string();
    // Only the parents are made here. With the raw path "/a/b/" the parent would be "/a/b", so the
    // data folder would be created with default permissions and the mkdir below would take it for
    // an old one and skip the chmod.
    if (const std::filesystem::path parent = Normalized(folder).parent_path(); !parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            return "Could not create the data folder " + shown + ": " + error.message() + ".";
        }
    }
    // The result of mkdir tells in one step whether this call made the folder, with no gap between
    // a check and the creation.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // mkdir applies the umask; the folder must be private to the player whatever it is.
        if (::chmod(folder.c_str(), 0700) != 0) {
            return "Could not make the data folder " + shown + " private: " + ErrorText(errno) + ".";
        }
        return std::nullopt;
    }
    if (errno != EEXIST) {
        return "Could not create the data folder " + shown + ": " + ErrorText(errno) + ".";
    }
    std::error_code error;
    // is_directory follows symbolic links, so a link to a folder is accepted here, though
    // ResetDataFolder refuses one. A folder that already existed keeps its mode.
    if (!std::filesystem::is_directory(folder, error)) {
        return "The data folder " + shown + " exists but is not a folder.";
    }
    return std::nullopt;
}

DataFolderLock::AcquireResult DataFolderLock::Acquire(const std::filesystem::path& folder) {
    AcquireResult result;
    const std::filesystem::path lockPath = folder / kLockFileName;
    // Close-on-exec, so that a program the game starts cannot keep the lock after the game ends.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        result.error = "Could not lock the data folder " + folder.string() + ": " + ErrorText(errno) + ".";
        return result;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK. The lock belongs to this opening of
    // the file, so a second Acquire in the same process fails as well while the first lock lives.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            result.error = "Another Armory is already running with the data folder " + folder.string() + ".";
        } else {
            result.error = "Could not lock the data folder " + folder.string() + ": " + ErrorText(error) + ".";
        }
        return result;
    }
    // The constructor is private, so optional cannot build the lock in place. The temporary is
    // moved in, which leaves its fd_ at -1, and its destructor then closes nothing.
    result.lock.emplace(DataFolderLock(fd, folder));
    return result;
}

DataFolderLock::DataFolderLock(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this test a self-move would release the very lock it is meant to keep.
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
    // The lock file stays: removing it would let a second game lock a new file of the same name
    // while a third still holds the old one.
    if (fd_ >= 0) {
        ::close(fd_);
        // Marks the lock as given up, so a further Release does not close a descriptor number that
        // may since belong to another file.
        fd_ = -1;
    }
}

bool IsArmoryFileName(std::string_view fileName) {
    if (fileName.starts_with(kCorruptPrefix) && fileName.size() > kCorruptPrefix.size()) {
        return true;
    }
    return std::any_of(kArmoryFileNames.begin(), kArmoryFileNames.end(), [&](std::string_view name) {
        return fileName == name || FileWriter::IsTemporaryFileOf(fileName, name);
    });
}

DataFolderReset ResetDataFolder(const std::filesystem::path& folder, std::chrono::system_clock::time_point now) {
    DataFolderReset result;
    const std::filesystem::path path = Normalized(folder);
    const std::string shown = path.string();
    std::error_code error;
    // symlink_status looks at the path itself, so a link to a folder is refused below instead of
    // being renamed in place of the folder.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // Tested before error, because a missing path may set error too. The result is then a success
    // with movedTo empty.
    if (status.type() == std::filesystem::file_type::not_found) {
        return result;
    }
    if (error) {
        result.error = "Could not reset the data folder " + shown + ": " + error.message() + ".";
        return result;
    }
    if (status.type() != std::filesystem::file_type::directory) {
        result.error = "Refusing to reset the data folder " + shown + ": it is not a folder. Nothing was moved.";
        return result;
    }

    // Another game would go on writing into the folder after it moved.
    const DataFolderLock::AcquireResult lock = DataFolderLock::Acquire(path);
    // The lock is held until this function returns, so it covers both the scan and the rename.
    // Acquire creates .lock in the folder if needed, and the scan accepts that name.
    if (!lock.lock) {
        result.error = lock.error + " Nothing was moved.";
        return result;
    }

    // A failed open or increment ends the loop through error, which is why error is tested again
    // afterwards: a half-read folder must not pass as fully checked.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // is_regular_file follows links, so is_symlink is needed to refuse a link that carries one
        // of the known names. A subfolder is refused whatever its name.
        if (!IsArmoryFileName(name) || !it->is_regular_file(typeError) || it->is_symlink(typeError)) {
            result.error = "Refusing to reset the data folder " + shown + ": it holds \"";
            result.error += name;
            result.error += "\", which is not one of Armory's files. Nothing was moved.";
            return result;
        }
    }
    if (error) {
        result.error = "Could not reset the data folder " + shown + ": " + error.message() + ". Nothing was moved.";
        return result;
    }

    // Built once, so every name tried below carries the same second and only the counter differs.
    const std::string stamp = std::string(kResetPrefix) + LocalStamp(now);
    constexpr int kMostCopies = 100000;
    for (int counter = 0; counter <= kMostCopies; ++counter) {
        const std::filesystem::path target =
            path.parent_path() / (counter == 0 ? stamp : stamp + "-" + std::to_string(counter));
        // The names tried are armory.old-20261230T210005, then the same with -1, -2 and so on.
        // Only EEXIST moves on to the next; any other error would not be cured by a new name.
        const int renameError = RenameWithoutReplacing(path, target);
        if (renameError == 0) {
            result.movedTo = target;
            return result;
        }
        if (renameError != EEXIST) {
            result.error = "Could not move the data folder " + shown + " aside: " + ErrorText(renameError) + ".";
            return result;
        }
    }
    result.error = "Could not move the data folder " + shown + " aside: every name for this second is taken.";
    return result;
}

}  // namespace engine
