// The preference store holds everything the player keeps: values of one type per key, refusals
// of what JSON cannot carry, saves that survive restarts and crashes, and a damaged or unreadable
// file that is never lost.
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/Base64.h"
#include "engine/Log.h"
#include "helpers/SaveLoopPayload.h"

// Checks a preference store through the bytes and file names it leaves in a temporary folder.
// Tests open the store through a shared FileWriter with a fixed clock, change values, save or
// flush, then compare the JSON, the folder listing and the captured log. Writing happens on the
// writer's own thread, so a test flushes before it looks at the disk. Files planted before opening
// cover damage, unreadable paths and leftovers, and the last test kills a separate saving process
// to look at what remains.
extern char** environ;

namespace {

using testsupport::FileNames;
using testsupport::ReadFile;

using engine::FileWriter;
using engine::OrderedJson;
using engine::PreferenceStore;
using testsupport::TempDir;

// 2026-03-04 05:06:07 UTC, the moment damaged files are stamped with in these tests.
const std::chrono::system_clock::time_point kNow = std::chrono::system_clock::from_time_t(1772600767);
// Made of the file's name, kNow as a UTC stamp and a counter that starts at 1. The counter rises
// when a name is taken, so tests that expect this exact name need a folder with no earlier kept
// copy.
constexpr const char* kKeptName = "prefs.json.corrupt-20260304T050607Z-1";

// Replaces whatever the path held. Binary mode keeps the bytes exactly as given, and the unnamed
// stream closes at the end of the statement, so the content is in place before the next line opens
// the store.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Member order matters here: log must exist before scopedLog is built from it, and members go in
// reverse order, so the writer is gone before dir. Stores are locals of the tests and so end
// before the writer they were opened with.
class PreferenceStoreTest : public testing::Test {
protected:
    // Throws instead of asserting because gtest's fatal assertions work only in functions that
    // return void. Tests that expect a refusal or need another folder call PreferenceStore::Open
    // themselves.
    PreferenceStore OpenStore() {
        PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.path(), writer, kNow);
        if (!opened.store) {
            throw std::runtime_error(opened.error);  // reported by the test framework as a failure
        }
        return std::move(*opened.store);
    }

    [[nodiscard]] std::filesystem::path FilePath() const { return dir.path() / "prefs.json"; }

    TempDir dir;
    FileWriter writer;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scopedLog{log};
};

TEST_F(PreferenceStoreTest, StartsEmptyWithoutAFileAndWritesNothingUntilSaved) {
    const PreferenceStore store = OpenStore();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("name", "none"), "none");
    EXPECT_EQ(engine::DumpJson(store.ToJson()), R"({"int":{},"float":{},"string":{}})");
    // Without this flush a write queued by mistake might still be pending, and the missing file
    // would prove nothing.
    writer.Flush();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(PreferenceStoreTest, SettingAKeyWithAnotherTypeReplacesItsValue) {
    enum class Kind { Int, Float, String };
    const auto set = [](PreferenceStore& store, Kind kind) {
        switch (kind) {
            case Kind::Int:
                store.SetInt("key", 5);
                break;
            case Kind::Float:
                store.SetFloat("key", 2.5f);
                break;
            case Kind::String:
                store.SetString("key", "text");
                break;
        }
    };
    // Must stay in the order of Kind, whose numeric value is compared with the index into this
    // array below.
    const char* const sections[] = {"int", "float", "string"};
    for (const Kind first : {Kind::Int, Kind::Float, Kind::String}) {
        // Covers all nine ordered pairs, the same type twice included. With Int then Float, GetInt
        // falls back to -1, GetFloat gives 2.5, and "key" appears under sections[1] alone.
        for (const Kind second : {Kind::Int, Kind::Float, Kind::String}) {
            PreferenceStore store = OpenStore();
            set(store, first);
            set(store, second);
            EXPECT_TRUE(store.HasKey("key"));
            // Only the second value is there; reading another type gives the caller's default.
            EXPECT_EQ(store.GetInt("key", -1), second == Kind::Int ? 5 : -1);
            EXPECT_EQ(store.GetFloat("key", -1.0f), second == Kind::Float ? 2.5f : -1.0f);
            EXPECT_EQ(store.GetString("key", "-"), second == Kind::String ? "text" : "-");
            const OrderedJson json = store.ToJson();
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(json[sections[i]].contains("key"), i == static_cast<int>(second))
                    << sections[i] << " after " << static_cast<int>(first) << "," << static_cast<int>(second);
            }
        }
    }
}

TEST_F(PreferenceStoreTest, RefusesWhatJsonCannotCarryAndKeepsTheOldValue) {
    PreferenceStore store = OpenStore();
    // Both keys start as ints although the refused values are floats and strings. A setter that
    // dropped the other type's entry before checking its input would lose the 5 or the 6 and fail
    // at the end.
    store.SetInt("volume", 5);
    store.SetInt("name", 6);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        // Cleared on each pass so that every refused value has to log its own error and can't pass
        // on the previous one's.
        log->Clear();
        EXPECT_FALSE(store.SetFloat("volume", bad));
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "\"volume\""));
    }
    // Each string breaks UTF-8 in its own way: a lead byte with nothing after it, an overlong
    // form, a surrogate, a sequence cut after two of three bytes, and a code point past U+10FFFF.
    for (const char* bad : {"caf\xe9", "\xc0\x80", "\xed\xa0\x80", "\xe2\x82", "\xf4\x90\x80\x80"}) {
        log->Clear();
        EXPECT_FALSE(store.SetString("name", bad));
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "\"name\""));
    }
    log->Clear();
    // Here the key is the bad part, so the check looks for the reason in the message rather than
    // for the key's name.
    EXPECT_FALSE(store.SetInt("bad\xff key", 1));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "not valid UTF-8"));

    EXPECT_EQ(store.GetInt("volume"), 5);
    EXPECT_EQ(store.GetInt("name"), 6);
    EXPECT_EQ(engine::DumpJson(store.ToJson()), R"({"int":{"name":6,"volume":5},"float":{},"string":{}})");
}

TEST_F(PreferenceStoreTest, ReopeningReadsBackWhatWasSaved) {
    const std::string big(50000, 'z');
    {
        PreferenceStore store = OpenStore();
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("negativeZero", -0.0f);
        store.SetFloat("largest", std::numeric_limits<float>::max());
        store.SetFloat("tiniest", std::numeric_limits<float>::denorm_min());
        store.SetString("DataUser", "eyJpc1NvdW5kT24iOnRydWV9");
        store.SetString("quotes", "\"\\\n\t");
        store.SetString("unicode \xf0\x9f\x94\xab", "\xe2\x82\xac");
        store.SetString("", "empty key");
        store.SetString("big", big);
        store.SetString("gone", "soon");
        // Deleted before the only save, so the key must not reach the file at all.
        store.DeleteKey("gone");
        store.Save();
        store.Flush();
    }
    // A second writer shares no state with the first, so the values read below can only have come
    // from the file.
    FileWriter otherWriter;
    PreferenceStore::OpenResult reopened = PreferenceStore::Open(dir.path(), otherWriter, kNow);
    ASSERT_TRUE(reopened.store.has_value()) << reopened.error;
    const PreferenceStore& store = *reopened.store;
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    // Equality can't tell -0.0 from 0.0, so the sign bit is checked. The default is positive,
    // which makes a lost key fail as well.
    EXPECT_TRUE(std::signbit(store.GetFloat("negativeZero", 1.0f)));
    EXPECT_EQ(store.GetFloat("largest"), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("tiniest"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetString("DataUser"), "eyJpc1NvdW5kT24iOnRydWV9");
    EXPECT_EQ(store.GetString("quotes"), "\"\\\n\t");
    EXPECT_EQ(store.GetString("unicode \xf0\x9f\x94\xab"), "\xe2\x82\xac");
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(PreferenceStoreTest, TheFileHoldsSortedSectionsInAFixedOrder) {
    PreferenceStore store = OpenStore();
    // Sections and the two int keys are set in the reverse of the order expected in the file, so
    // output in insertion order would fail.
    store.SetString("s", "x");
    store.SetFloat("f", 0.1f);
    store.SetInt("b", -2);
    store.SetInt("a", 1);
    store.Save();
    store.Flush();
    // The float must be written as the shortest text that reads back to the same float. Widened to
    // double first, 0.1f would come out as 0.10000000149011612.
    EXPECT_EQ(ReadFile(FilePath()), R"({"int":{"a":1,"b":-2},"float":{"f":0.1},"string":{"s":"x"}})");
    EXPECT_EQ(engine::DumpJson(store.ToJson()), ReadFile(FilePath()));
}

TEST_F(PreferenceStoreTest, FlushWritesChangesThatWereNotSavedYet) {
    PreferenceStore store = OpenStore();
    store.SetInt("step", 5);
    store.Flush();
    EXPECT_EQ(ReadFile(FilePath()), R"({"int":{"step":5},"float":{},"string":{}})");
    store.DeleteAll();
    store.Flush();
    EXPECT_EQ(ReadFile(FilePath()), R"({"int":{},"float":{},"string":{}})");
}

TEST_F(PreferenceStoreTest, SavesDuringAWriteAreMergedAndTheLatestReachesTheDisk) {
    PreferenceStore store = OpenStore();
    // Two signals between the threads: entered tells the test that the first write has begun, and
    // release lets that write go on.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool first = true;  // only the writer thread touches it
    // Runs on the writer thread before a write. Only the first call may signal and wait, since
    // setting the same promise twice throws.
    writer.SetBeforeWriteHookForTesting([&] {
        if (first) {
            first = false;
            entered.set_value();
            released.wait();
        }
    });
    store.SetInt("shots", 0);
    store.Save();
    // Makes sure the write of 0 is already under way. Otherwise some of the later saves could be
    // merged into it and the count of writes would vary.
    entered.get_future().wait();
    constexpr int kSaves = 100;
    for (int i = 1; i <= kSaves; ++i) {
        store.SetInt("shots", i);
        store.Save();
    }
    // Has to come before Flush, which would otherwise wait for a write that is itself waiting for
    // this signal.
    release.set_value();
    store.Flush();
    EXPECT_EQ(ReadFile(FilePath()), R"({"int":{"shots":100},"float":{},"string":{}})");
    EXPECT_EQ(writer.AtomicWriteCount(), 2u);  // the one in progress, then one for all the rest
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The numeric cases sit just past a limit or have the wrong form: 2147483648 and -2147483649
    // miss the 32-bit range by one, 1e39 fits a double but not a float, 1e400 fits neither, and
    // 2.0 is refused as an int although it is whole.
    const std::string damaged[] = {
        "",
        "not json",
        "{\"int\":{\"a\":1}",  // cut short
        "{\"int\":{}} {}",     // trailing content
        "[]",
        "\"prefs\"",
        "{\"int\":[]}",
        "{\"int\":{\"a\":1.5}}",
        "{\"int\":{\"a\":2.0}}",
        "{\"int\":{\"a\":true}}",
        "{\"int\":{\"a\":\"1\"}}",
        "{\"int\":{\"a\":2147483648}}",
        "{\"int\":{\"a\":-2147483649}}",
        "{\"float\":{\"a\":\"0.5\"}}",
        "{\"float\":{\"a\":null}}",
        "{\"float\":{\"a\":1e39}}",
        "{\"float\":{\"a\":1e400}}",
        "{\"string\":{\"a\":1}}",
        "{\"string\":{\"a\":\"caf\xe9\"}}",  // not UTF-8
        "{\"string\":{\"caf\xe9\":\"a\"}}",
        "{\"int\":{\"a\":1},\"string\":{\"a\":\"x\"}}",  // one key, two values
        "{\"float\":{\"a\":1},\"string\":{\"a\":\"x\"}}",
        "{\"ints\":{}}",  // unknown section
    };
    for (const std::string& content : damaged) {
        // A new folder for each case keeps the counter at 1, so kKeptName fits every time.
        const TempDir folder;
        WriteFile(folder.path() / "prefs.json", content);
        log->Clear();
        PreferenceStore::OpenResult opened = PreferenceStore::Open(folder.path(), writer, kNow);
        ASSERT_TRUE(opened.store.has_value()) << content << ": " << opened.error;
        EXPECT_EQ(engine::DumpJson(opened.store->ToJson()), R"({"int":{},"float":{},"string":{}})") << content;
        // The listing shows two things at once: the damaged file was moved rather than copied, and
        // opening wrote no new prefs.json.
        EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{kKeptName}) << content;
        EXPECT_EQ(ReadFile(folder.path() / kKeptName), content);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, (folder.path() / "prefs.json").string())) << content;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, kKeptName)) << content;
        for (const engine::MemorySink::Line& line : log->Lines()) {
            EXPECT_TRUE(engine::IsValidUtf8(line.text)) << line.text;  // bad bytes are not echoed
        }
    }
}

TEST_F(PreferenceStoreTest, AcceptsEveryFileOfTheRightForm) {
    struct Case {
        const char* content;
        const char* asSaved;
    };
    // Absent sections are filled in and keys are sorted. A whole number is welcome among the
    // floats and is written back as 3.0, while 1.5e-3 becomes 0.0015.
    const Case cases[] = {
        {"{}", R"({"int":{},"float":{},"string":{}})"},
        {" {\"string\" : {\"b\":\"2\", \"a\":\"1\"}}\n", R"({"int":{},"float":{},"string":{"a":"1","b":"2"}})"},
        {R"({"int":{"lo":-2147483648,"hi":2147483647}})",
         R"({"int":{"hi":2147483647,"lo":-2147483648},"float":{},"string":{}})"},
        {R"({"float":{"whole":3,"e":1.5e-3}})", R"({"int":{},"float":{"e":0.0015,"whole":3.0},"string":{}})"},
        {R"({"string":{},"float":{},"int":{}})", R"({"int":{},"float":{},"string":{}})"},
    };
    for (const Case& c : cases) {
        const TempDir folder;
        WriteFile(folder.path() / "prefs.json", c.content);
        PreferenceStore::OpenResult opened = PreferenceStore::Open(folder.path(), writer, kNow);
        ASSERT_TRUE(opened.store.has_value()) << opened.error;
        EXPECT_EQ(engine::DumpJson(opened.store->ToJson()), c.asSaved) << c.content;
        EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"prefs.json"}) << c.content;
    }
    EXPECT_TRUE(log->Lines().empty());
}

// The name ending in -1 is taken from the start, so the first damaged file goes to -2 and the
// second, under the same clock, to -3.
TEST_F(PreferenceStoreTest, AKeptCopyIsNeverOverwrittenByALaterOne) {
    WriteFile(dir.path() / kKeptName, "kept earlier");
    WriteFile(FilePath(), "damaged once");
    ASSERT_TRUE(PreferenceStore::Open(dir.path(), writer, kNow).store.has_value());
    WriteFile(FilePath(), "damaged twice");
    ASSERT_TRUE(PreferenceStore::Open(dir.path(), writer, kNow).store.has_value());

    EXPECT_EQ(ReadFile(dir.path() / kKeptName), "kept earlier");
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json.corrupt-20260304T050607Z-2"), "damaged once");
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json.corrupt-20260304T050607Z-3"), "damaged twice");
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadStopsOpeningAndStaysUntouched) {
    // Tests may run as root, which reads a chmod 000 file; a folder or a FIFO in the file's place
    // cannot be read by anyone (and a FIFO must not hang the start).
    const std::function<void(const std::filesystem::path&)> makers[] = {
        [](const std::filesystem::path& path) {
            std::filesystem::create_directory(path);
            WriteFile(path / "inside", "keep me");
        },
        [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
        [](const std::filesystem::path& path) {
            // The content is valid, so only the missing permission can be the reason for a
            // refusal.
            WriteFile(path, R"({"int":{"a":1}})");
            std::filesystem::permissions(path, std::filesystem::perms::none);
        },
    };
    for (const auto& make : makers) {
        const TempDir folder;
        const auto path = folder.path() / "prefs.json";
        make(path);
        if (std::filesystem::is_regular_file(path) && ::access(path.c_str(), R_OK) == 0) {
            continue;  // running as root: a chmod 000 file is readable, nothing to show here
        }
        // Reads the type without opening the path, which for a FIFO with no writer would block.
        const auto typeBefore = std::filesystem::symlink_status(path).type();
        PreferenceStore::OpenResult opened = PreferenceStore::Open(folder.path(), writer, kNow);
        EXPECT_FALSE(opened.store.has_value());
        EXPECT_NE(opened.error.find(path.string()), std::string::npos) << opened.error;
        EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"prefs.json"});
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), typeBefore);
        if (typeBefore == std::filesystem::file_type::directory) {
            EXPECT_EQ(ReadFile(path / "inside"), "keep me");
        }
    }
}

TEST_F(PreferenceStoreTest, OpeningClearsTemporaryFilesOfWritesThatWereCutShort) {
    WriteFile(FilePath(), R"({"int":{"a":1}})");
    WriteFile(dir.path() / "prefs.json.tmp-Ab12Cd", "{\"int\":{\"a\":");
    // Shares the folder and the suffix but belongs to another file name, so clearing has to match
    // the whole "prefs.json.tmp-" prefix.
    WriteFile(dir.path() / "notifications.json.tmp-Ab12Cd", "not ours to clear");
    const PreferenceStore store = OpenStore();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"notifications.json.tmp-Ab12Cd", "prefs.json"}));
}

// What a reader finds in the file while PrefsSaveLoop runs: the iteration of a whole save, 0 when
// there is no file yet, or -1 for anything else (a torn or mixed file). Never opens the store,
// which would clear the helper's temporary files under it.
int IterationOnDisk(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        return 0;
    }
    std::string error;
    const std::optional<OrderedJson> json = engine::ParseJson(ReadFile(path), error);
    if (!json || !json->is_object() || !json->contains("int") || !json->contains("string")) {
        return -1;
    }
    const OrderedJson& ints = (*json)["int"];
    const OrderedJson& strings = (*json)["string"];
    if (!ints.contains("iteration") || !ints["iteration"].is_number_integer() || !strings.contains("payload") ||
        !strings["payload"].is_string()) {
        return -1;
    }
    const int iteration = ints["iteration"].get<int>();
    // The payload is worked out again from the iteration, so a file that joins the number of one
    // save to the payload of another gives -1.
    return strings["payload"].get<std::string>() == testsupport::SaveLoopPayload(iteration) ? iteration : -1;
}

TEST_F(PreferenceStoreTest, AKilledSaveLeavesTheOldOrTheNewFileNeverATornOne) {
    const std::string helper = testsupport::HelperPath("PrefsSaveLoop").string();
    const std::string folder = dir.path().string();
    // The folder is kept across the runs, so the file already holds the last run's save. Only an
    // iteration above this one shows that the new helper is saving.
    int previous = 0;
    for (int run = 0; run < 3; ++run) {
        char* const argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(folder.c_str()), nullptr};
        pid_t pid = 0;
        // The helper gets this process's environment. The argument list has to end in a null
        // pointer, and the casts are there because posix_spawn takes non-const strings.
        ASSERT_EQ(::posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ), 0) << helper;

        // Wait until it is visibly saving, then keep reading while it saves: every read must find
        // a whole save, because each one replaces the file in one rename.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int seen = IterationOnDisk(FilePath());
        while (seen >= 0 && seen <= previous && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            seen = IterationOnDisk(FilePath());
        }
        // Kills after 200, 270 and 340 ms of reading, so that the runs stop the helper at
        // different moments. A torn read gives -1 and ends the loop early.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(200 + 70 * run);
        while (seen > 0 && std::chrono::steady_clock::now() < killAt) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            seen = IterationOnDisk(FilePath());
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        // Waiting for the process to end means nothing can still be writing when the store is
        // opened below. It also gives the status that tells a kill from an early exit.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself with status " << status;
        // Checked only after the kill, so a failure here leaves no helper running.
        ASSERT_GT(seen, 0) << "run " << run << ": a read while saving found a torn file, or no save came";

        // After the kill the file is whole too, and opens without being kept aside as damaged.
        FileWriter checkWriter;
        PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.path(), checkWriter, kNow);
        ASSERT_TRUE(opened.store.has_value()) << opened.error;
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
        const int iteration = opened.store->GetInt("iteration");
        // More saves may have landed between the last read and the kill, so the file may be ahead
        // of seen but never behind it.
        EXPECT_GE(iteration, seen) << "run " << run;
        EXPECT_EQ(opened.store->GetString("payload"), testsupport::SaveLoopPayload(iteration)) << "run " << run;
        EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
        previous = iteration;
    }
}

}  // namespace
