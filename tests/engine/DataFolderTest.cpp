// The data folder: where it is, that it is private, that only one game uses it at a time, and
// that --reset-data moves only a folder of Armory's own files.
#include "engine/DataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"

// POSIX leaves it to the program to declare this variable. SpawnHelper passes it on, so the helper
// runs with the environment as it is at that moment.
extern char** environ;

namespace {

using testsupport::FileNames;
using testsupport::ReadFile;

using engine::DataFolderLock;
using testsupport::TempDir;

// 2026-03-04 05:06:07 UTC; the suite runs with TZ=UTC, so that is also the local time.
const std::chrono::system_clock::time_point kNow = std::chrono::system_clock::from_time_t(1772600767);
// The name expected for a folder called "armory" that is reset at kNow: the local time written as
// date, T and time of day. It holds only while the suite's time zone is UTC.
constexpr const char* kMovedName = "armory.old-20260304T050607";

// Sets an environment variable (or unsets it, for nullopt) for the scope.
class ScopedEnv {
public:
    // The old value is copied into a string before Set runs, because the pointer from getenv may
    // no longer be valid once the variable changes. Only the pointer to the name is kept, so the
    // name must outlive the object; the callers pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            old_ = old;
        }
        Set(value);
    }
    // Puts back the earlier value, or unsets the variable if it had none. Nested scopes unwind in
    // reverse order, so each one restores what it found.
    ~ScopedEnv() { Set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        // An empty string and nullopt are different states here: the first leaves the variable set
        // but empty, the second removes it. The default-folder test needs both.
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// Starts a helper program with its error output silenced; returns its process id.
pid_t SpawnHelper(const std::vector<std::string>& arguments) {
    // argv only points into this string and the caller's arguments, so both have to stay alive and
    // unchanged until posix_spawn has returned.
    const std::string program = testsupport::HelperPath("DataFolderLockHelper").string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The null pointer marks the end of the argument list; without it posix_spawn would read past
    // the vector.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions{};
    posix_spawn_file_actions_init(&actions);
    // Carried out in the child only: its descriptor 2 becomes /dev/null, while the test's own
    // error output stays as it is.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself instead of setting errno. Failure becomes -1,
    // which ExitCodeOf and the callers can tell from a real process id.
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Waits for the child to end and reaps it. A failed spawn, a failed wait and death by a signal all
// give -1, which matches none of the exit codes the tests expect. The check on pid comes first
// because waitpid(-1) would wait for any child at all.
int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(DataFolderTest, DefaultFolderFollowsXdgDataHomeOnlyWhenItIsAbsolute) {
    struct Case {
        std::optional<std::string> dataHome;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/home", "/data/home/armory"},
        {std::nullopt, "/home/player/.local/share/armory"},
        {"", "/home/player/.local/share/armory"},
        {"relative/share", "/home/player/.local/share/armory"},
    };
    // Fixes the home folder so that the fallback path is the same whoever runs the suite.
    const ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(engine::DefaultDataFolder(), std::filesystem::path(c.expected)) << c.dataHome.value_or("(unset)");
    }
}

TEST(DataFolderTest, PrepareCreatesAPrivateFolderWhateverTheUmask) {
    const TempDir dir;
    // A folder made with mode 0700 under this mask would come out as 0700 & ~0277 = 0500, so the
    // 0700 expected below cannot come from mkdir's mode alone.
    const mode_t oldMask = ::umask(0277);  // would leave mkdir's folder without write permission
    const auto nested = dir.path() / "a" / "b" / "armory";
    const auto direct = dir.path() / "armory";
    const std::optional<std::string> directError = engine::PrepareDataFolder(direct);
    ::umask(0022);
    // The nested folder is made under an ordinary mask: with 0277 its parents "a" and "b" could
    // lack write permission, and nothing could be created inside them.
    const std::optional<std::string> nestedError = engine::PrepareDataFolder(nested);
    ::umask(oldMask);

    // Checked only now that the old mask is back: a failing ASSERT leaves the test at once, and
    // the mask belongs to the whole process, so later tests would inherit it.
    ASSERT_FALSE(directError.has_value()) << *directError;
    ASSERT_FALSE(nestedError.has_value()) << *nestedError;
    for (const auto& folder : {direct, nested}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_FALSE(engine::PrepareDataFolder(nested).has_value());  // an existing folder is fine
}

TEST(DataFolderTest, PrepareReportsWhatStandsInTheWay) {
    const TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    // Three obstacles: a plain file at the path itself, a plain file where a parent folder should
    // be, and an empty path.
    for (const auto& folder : {dir.path() / "file", dir.path() / "file" / "armory", std::filesystem::path()}) {
        const std::optional<std::string> error = engine::PrepareDataFolder(folder);
        ASSERT_TRUE(error.has_value()) << folder;
        EXPECT_FALSE(error->empty());
    }
}

TEST(DataFolderTest, ASecondLockOnTheFolderFailsUntilTheFirstIsReleased) {
    const TempDir dir;
    std::optional<DataFolderLock> first = DataFolderLock::Acquire(dir.path()).lock;
    ASSERT_TRUE(first.has_value());

    // Refused even within the same process, and the message has to name the folder so that the
    // player can tell which one is in use.
    const DataFolderLock::AcquireResult second = DataFolderLock::Acquire(dir.path());
    EXPECT_FALSE(second.lock.has_value());
    EXPECT_NE(second.error.find("Another Armory is already running"), std::string::npos) << second.error;
    EXPECT_NE(second.error.find(dir.path().string()), std::string::npos) << second.error;
    // Another process is refused as well, and gets the lock once it is free.
    EXPECT_EQ(ExitCodeOf(SpawnHelper({"try", dir.path().string()})), 3);

    std::optional<DataFolderLock> moved(std::move(*first));  // moving keeps the lock held
    // Destroys the moved-from object, which must not release the lock now owned by the other one.
    first.reset();
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path()).lock.has_value());
    moved.reset();
    // The helper has exited by the time its code is read, so its lock is gone again and the last
    // Acquire can succeed.
    EXPECT_EQ(ExitCodeOf(SpawnHelper({"try", dir.path().string()})), 0);
    EXPECT_TRUE(DataFolderLock::Acquire(dir.path()).lock.has_value());
}

TEST(DataFolderTest, ALockIsNotInheritedByProgramsTheGameStarts) {
    const TempDir dir;
    std::optional<DataFolderLock> lock = DataFolderLock::Acquire(dir.path()).lock;
    ASSERT_TRUE(lock.has_value());
    const pid_t child = SpawnHelper({"wait"});  // returns once the child has started its program
    // Also guards the kill below: with a pid of -1 it would signal every process the user may
    // signal.
    ASSERT_GT(child, 0);
    // Released only after the child is running, since the test is about a child started while the
    // lock was held.
    lock.reset();
    // Had the child inherited the lock's descriptor, the lock would still be held by it.
    EXPECT_TRUE(DataFolderLock::Acquire(dir.path()).lock.has_value());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(DataFolderTest, ResetMovesAFolderOfArmorysFilesAside) {
    const TempDir dir;
    const auto folder = dir.path() / "armory";
    std::filesystem::create_directory(folder);
    const std::vector<std::string> names = {
        ".lock",
        "analytics.1.jsonl",
        "analytics.jsonl",
        "armory.log",
        "notifications.json",
        "notifications.json.tmp-Zz09aB",
        "prefs.json",
        "prefs.json.corrupt-20260101T000000Z-1",
        "prefs.json.tmp-Ab12Cd",
        "remote_config.json",
    };
    for (const std::string& name : names) {
        std::ofstream(folder / name) << name;
    }

    // Appending an empty path adds the trailing slash. The last component of such a path is empty,
    // yet the new name must still be built from "armory".
    const engine::DataFolderReset reset = engine::ResetDataFolder(folder / "", kNow);  // a trailing slash is fine
    ASSERT_TRUE(reset.Ok()) << reset.error;
    ASSERT_TRUE(reset.movedTo.has_value());
    EXPECT_EQ(*reset.movedTo, dir.path() / kMovedName);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(FileNames(*reset.movedTo), names);

    // The same second again: the earlier copy stays, the new one gets a counter.
    std::filesystem::create_directory(folder);
    // The same kNow gives the same target name, which is taken by now, so this one must become
    // armory.old-20260304T050607-1.
    const engine::DataFolderReset again = engine::ResetDataFolder(folder, kNow);
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(*again.movedTo, dir.path() / (std::string(kMovedName) + "-1"));
    EXPECT_EQ(FileNames(dir.path() / kMovedName), names);
}

TEST(DataFolderTest, ResetRefusesAFolderHoldingAnythingElseAndMovesNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*make)(const std::filesystem::path&);
    };
    const auto file = [](const std::filesystem::path& path) { std::ofstream(path) << "x"; };
    const Case cases[] = {
        {"notes.txt", file},
        {"prefs.json.bak", file},
        {"prefs.json.corrupt-", file},   // the prefix alone is not a kept copy
        {"prefs.json.tmp-short", file},  // not a name the writer makes
        {"saves", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"armory.log", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"prefs.json",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/etc/hostname", path); }},
    };
    // Each case gets a new folder with one accepted file beside the odd entry, so the entry alone
    // causes the refusal. The last two cases have an accepted name but the wrong kind: a directory
    // and a symbolic link.
    for (const Case& c : cases) {
        const TempDir dir;
        const auto folder = dir.path() / "armory";
        std::filesystem::create_directory(folder);
        std::ofstream(folder / "analytics.jsonl") << "{}";
        c.make(folder / c.name);

        const engine::DataFolderReset reset = engine::ResetDataFolder(folder, kNow);
        EXPECT_FALSE(reset.Ok()) << c.name;
        EXPECT_NE(reset.error.find(std::string("\"") + c.name + "\""), std::string::npos) << reset.error;
        EXPECT_FALSE(reset.movedTo.has_value());
        // Listing the parent shows that no moved copy has appeared next to the folder.
        EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"armory"}) << c.name;
        EXPECT_TRUE(std::filesystem::exists(folder / "analytics.jsonl"));
    }
}

TEST(DataFolderTest, ResetRefusesAFolderInUseAndAcceptsAMissingOne) {
    const TempDir dir;
    // A missing folder counts as success with nothing moved, so Ok() alone does not mean that
    // movedTo holds a path. The folder is not created either.
    const engine::DataFolderReset missing = engine::ResetDataFolder(dir.path() / "armory", kNow);
    EXPECT_TRUE(missing.Ok()) << missing.error;
    EXPECT_FALSE(missing.movedTo.has_value());
    EXPECT_TRUE(FileNames(dir.path()).empty());

    std::filesystem::create_directory(dir.path() / "armory");
    const std::optional<DataFolderLock> lock = DataFolderLock::Acquire(dir.path() / "armory").lock;
    ASSERT_TRUE(lock.has_value());
    const engine::DataFolderReset inUse = engine::ResetDataFolder(dir.path() / "armory", kNow);
    EXPECT_FALSE(inUse.Ok());
    EXPECT_NE(inUse.error.find("already running"), std::string::npos) << inUse.error;
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"armory"});
}

}  // namespace
