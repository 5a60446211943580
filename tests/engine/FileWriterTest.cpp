// The writer thread: whole files replaced atomically, saves merged while a write is under way,
// Flush waiting for the disk, log files rolled over, and failures reported instead of thrown.
#include "engine/FileWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/Log.h"

namespace {

using testsupport::FileNames;
using testsupport::ReadFile;

using engine::FileWriter;
using testsupport::TempDir;

TEST(FileWriterTest, WriteAtomicReplacesTheFileAndLeavesNothingElseBehind) {
    const TempDir dir;
    const auto path = dir.path() / "prefs.json";
    FileWriter writer;
    writer.WriteAtomic(path, "first");
    writer.Flush();
    EXPECT_EQ(ReadFile(path), "first");
    writer.WriteAtomic(path, std::string(100000, 'x'));
    writer.Flush();
    EXPECT_EQ(ReadFile(path), std::string(100000, 'x'));
    writer.WriteAtomic(path, "");
    writer.Flush();
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST(FileWriterTest, WritesArrivingDuringAWriteAreMergedIntoTheNextOne) {
    const TempDir dir;
    const auto path = dir.path() / "prefs.json";
    const auto other = dir.path() / "notifications.json";
    FileWriter writer;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> hookCalls{0};
    std::string seenBeforeSecondWrite;
    writer.SetBeforeWriteHookForTesting([&] {
        const int call = hookCalls.fetch_add(1);
        if (call == 0) {
            entered.set_value();
            released.wait();
        } else if (call == 1) {
            seenBeforeSecondWrite = ReadFile(path);
        }
    });

    writer.WriteAtomic(path, "save 0");
    entered.get_future().wait();  // the first write is now in progress
    for (int i = 1; i <= 50; ++i) {
        writer.WriteAtomic(path, "save " + std::to_string(i));
    }
    writer.WriteAtomic(other, "other file");  // another path is not merged with it
    release.set_value();
    writer.Flush();

    EXPECT_EQ(ReadFile(path), "save 50");
    EXPECT_EQ(ReadFile(other), "other file");
    EXPECT_EQ(seenBeforeSecondWrite, "save 0");  // the merged write followed the first one
    EXPECT_EQ(writer.AtomicWriteCount(), 3u);    // save 0, save 50, the other file
}

TEST(FileWriterTest, FlushWaitsUntilEverythingHandedOverIsWritten) {
    const TempDir dir;
    FileWriter writer;
    writer.SetBeforeWriteHookForTesting([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    for (int i = 0; i < 5; ++i) {
        writer.WriteAtomic(dir.path() / ("file" + std::to_string(i)), "content " + std::to_string(i));
        writer.AppendLine(dir.path() / "log.jsonl", "line " + std::to_string(i));
    }
    writer.Flush();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ReadFile(dir.path() / ("file" + std::to_string(i))), "content " + std::to_string(i));
    }
    EXPECT_EQ(ReadFile(dir.path() / "log.jsonl"), "line 0\nline 1\nline 2\nline 3\nline 4\n");
}

TEST(FileWriterTest, DestructionWritesEverythingHandedOver) {
    const TempDir dir;
    {
        FileWriter writer;
        writer.SetBeforeWriteHookForTesting([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        writer.WriteAtomic(dir.path() / "prefs.json", "last words");
        writer.AppendLine(dir.path() / "analytics.jsonl", "{}");
    }
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json"), "last words");
    EXPECT_EQ(ReadFile(dir.path() / "analytics.jsonl"), "{}\n");
}

TEST(FileWriterTest, AppendedLogRollsOverBeforeItWouldPassTheLimit) {
    const TempDir dir;
    const auto path = dir.path() / "analytics.jsonl";
    const auto rolled = dir.path() / "analytics.1.jsonl";
    FileWriter writer;
    writer.SetRollOverBytes(20);
    // Four 5-byte lines fill the 20 bytes exactly; the fifth would pass the limit.
    for (const char* line : {"aaaa", "bbbb", "cccc", "dddd", "eeee"}) {
        writer.AppendLine(path, line);
    }
    writer.Flush();
    EXPECT_EQ(ReadFile(rolled), "aaaa\nbbbb\ncccc\ndddd\n");
    EXPECT_EQ(ReadFile(path), "eeee\n");

    // A second roll-over replaces the older copy; a line too long for any file still goes in.
    writer.AppendLine(path, std::string(30, 'f'));
    writer.Flush();
    EXPECT_EQ(ReadFile(rolled), "eeee\n");
    EXPECT_EQ(ReadFile(path), std::string(30, 'f') + "\n");
    writer.AppendLine(path, "gggg");
    writer.Flush();
    EXPECT_EQ(ReadFile(rolled), std::string(30, 'f') + "\n");
    EXPECT_EQ(ReadFile(path), "gggg\n");
}

TEST(FileWriterTest, FailuresAreLoggedWithThePathAndTheReason) {
    const TempDir dir;
    const auto sink = std::make_shared<engine::MemorySink>();
    const engine::ScopedLogSink scoped(sink);
    const auto missing = dir.path() / "no-such-folder" / "prefs.json";
    const auto occupied = dir.path() / "occupied";  // a folder where a file should go
    std::filesystem::create_directory(occupied);
    std::filesystem::create_directory(occupied / "inside");
    FileWriter writer;
    writer.WriteAtomic(missing, "x");
    writer.AppendLine(dir.path() / "no-such-folder" / "analytics.jsonl", "x");
    writer.WriteAtomic(occupied, "x");
    writer.Flush();

    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, missing.string()));
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "analytics.jsonl"));
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, std::generic_category().message(ENOENT)));
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, occupied.string()));
    // The failed rename took its temporary file away with it.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"occupied"});
    EXPECT_TRUE(std::filesystem::exists(occupied / "inside"));

    // The thread lives on after failures.
    writer.WriteAtomic(dir.path() / "prefs.json", "fine");
    writer.Flush();
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json"), "fine");
}

// A disk that takes no more bytes, as a file-size limit makes it for this test's process: the
// whole-file write leaves the old file and no temporary one, the append that ran out half-way
// is cut back to its last whole line, and the listener hears of each failure.
TEST(FileWriterTest, AWriteThatRunsOutOfRoomKeepsTheLastWholeFileAndLine) {
    const TempDir dir;
    const auto sink = std::make_shared<engine::MemorySink>();
    const engine::ScopedLogSink scoped(sink);
    const auto prefs = dir.path() / "prefs.json";
    const auto events = dir.path() / "analytics.jsonl";
    FileWriter writer;
    writer.WriteAtomic(prefs, "the last good save");
    writer.AppendLine(events, std::string(40, 'a'));
    writer.Flush();
    std::vector<int> errors;
    std::mutex errorsMutex;
    writer.SetFailureListener([&](const std::filesystem::path& /*file*/, int error) {
        const std::lock_guard lock(errorsMutex);
        errors.push_back(error);
    });

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the signal
    rlimit limited = before;
    limited.rlim_cur = 60;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    writer.WriteAtomic(prefs, std::string(100, 'x'));
    writer.AppendLine(events, std::string(40, 'b'));
    writer.Flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(ReadFile(prefs), "the last good save");
    EXPECT_EQ(ReadFile(events), std::string(40, 'a') + "\n") << "half a line was left to run into the next";
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"analytics.jsonl", "prefs.json"}));
    EXPECT_EQ(errors, (std::vector<int>{EFBIG, EFBIG}));
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, std::generic_category().message(EFBIG)));

    // With room again the next line starts where the last whole one ended.
    writer.AppendLine(events, "c");
    writer.Flush();
    EXPECT_EQ(ReadFile(events), std::string(40, 'a') + "\nc\n");
}

TEST(FileWriterTest, RecognisesItsOwnTemporaryFileNames) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {"prefs.json.tmp-a1B2c3", true},
        {"prefs.json.tmp-a1B2c", false},
        {"prefs.json.tmp-a1B2c3d", false},
        {"prefs.json.tmp-a1B2_3", false},
        {"prefs.json.tmp-", false},
        {"notes.json.tmp-a1B2c3", false},
        {"prefs.json", false},
        {"xprefs.json.tmp-a1B2c3", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileWriter::IsTemporaryFileOf(c.name, "prefs.json"), c.temporary) << c.name;
    }
}

TEST(FileWriterTest, RenameWithoutReplacingNeverOverwrites) {
    const TempDir dir;
    const auto from = dir.path() / "from";
    const auto to = dir.path() / "to";
    std::ofstream(from) << "new";
    std::ofstream(to) << "old";
    EXPECT_EQ(engine::RenameWithoutReplacing(from, to), EEXIST);
    EXPECT_EQ(ReadFile(to), "old");
    EXPECT_EQ(ReadFile(from), "new");
    std::filesystem::remove(to);
    EXPECT_EQ(engine::RenameWithoutReplacing(from, to), 0);
    EXPECT_EQ(ReadFile(to), "new");
    EXPECT_FALSE(std::filesystem::exists(from));
}

}  // namespace
