// Preferences in memory, their file form, and what opening does with a missing, damaged or
// unreadable file.
#include "engine/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/Base64.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Loads typed key-value preferences from a JSON file into three maps and writes them back as one
// document. Opening reads the file, parses it into a second store, and either adopts that store,
// moves a damaged file aside, or gives up with an error. Setters check their input, erase the key
// from all three maps and then insert, so a key lives in at most one map. Changes stay in memory
// behind an unsaved flag until Save hands a snapshot to the writer, and Flush also waits for that
// writer.
constexpr std::string_view kIntSection = "int";
constexpr std::string_view kFloatSection = "float";
constexpr std::string_view kStringSection = "string";

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Missing and Unreadable are kept apart because Open carries on with an empty store for the first
// and stops for the second.
enum class ReadOutcome { Read, Missing, Unreadable };

// Reads the whole file. Opens without blocking so that a FIFO in its place cannot hang start-up.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& content, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadOutcome::Missing;
        }
        problem = ErrorText(errno);
        return ReadOutcome::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = ErrorText(errno);
        ::close(fd);
        return ReadOutcome::Unreadable;
    }
    // A FIFO without a writer opens at once in non-blocking mode and then reads as end of file, so
    // without this check it would pass for an empty file. Directories are turned away here too.
    if (!S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
        ::close(fd);
        return ReadOutcome::Unreadable;
    }
    std::array<char, std::size_t{64} * 1024> buffer{};
    for (;;) {
        // One read may return less than the buffer holds, so only a count of zero ends the loop. A
        // call interrupted by a signal is repeated.
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            problem = ErrorText(errno);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (count == 0) {
            break;
        }
        content.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// The result has the shape YYYYMMDDTHHMMSSZ, 16 characters for a four-digit year, which fits the
// 32-byte buffer. It resolves whole seconds only, so KeepAside adds a counter to tell copies
// apart.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return std::string(text.data(), length);
}

// Moves a damaged file aside under the first free counter; never over an earlier copy.
bool KeepAside(const std::filesystem::path& path, std::chrono::system_clock::time_point now,
               std::filesystem::path& keptAs, std::string& problem) {
    constexpr int kMostCopies = 100000;
    const std::string prefix =
        path.filename().string() + std::string(PreferenceStore::kCorruptInfix) + UtcStamp(now) + "-";
    for (int counter = 1; counter <= kMostCopies; ++counter) {
        const std::filesystem::path candidate = path.parent_path() / (prefix + std::to_string(counter));
        // The rename itself reports a taken name, so no separate existence check is needed. If the
        // names ending in -1 and -2 exist, both attempts give EEXIST and the file ends up as -3;
        // other errors stop the search at once.
        const int error = RenameWithoutReplacing(path, candidate);
        if (error == 0) {
            keptAs = candidate;
            return true;
        }
        if (error != EEXIST) {
            problem = ErrorText(error);
            return false;
        }
    }
    problem = "every kept-aside name for this second is taken";
    return false;
}

// Reads one section of the file into a map, or says what is wrong with it.
template <typename T, typename Map>
bool ReadSection(const OrderedJson& section, std::string_view name, Map& out, std::string& problem) {
    if (!section.is_object()) {
        problem =
            "member \"" + std::string(name) + "\": expected an object, found " + std::string(DescribeJsonType(section));
        return false;
    }
    // Entries read before a bad one stay in the output map, so after a failure the caller has to
    // discard it.
    for (const auto& [key, value] : section.items()) {
        T parsed{};
        recorddetail::ReadError error;
        if (!recorddetail::ReadValue(value, parsed, error)) {
            // The path is built from the inside out: first the key, then the section in front of
            // it, so the message names the section before the key.
            recorddetail::PrependMember(error, key);
            recorddetail::PrependMember(error, name);
            problem = recorddetail::Describe(error);
            return false;
        }
        out.insert_or_assign(key, std::move(parsed));
    }
    return true;
}

// The section's object is created even for an empty map, so the document has the same three
// members whatever is stored.
template <typename Map>
void WriteSection(OrderedJson& json, std::string_view name, const Map& section) {
    OrderedJson& out = json[std::string(name)];
    out = OrderedJson::object();
    for (const auto& [key, value] : section) {
        // Chosen at compile time from the map's value type: floats go through FloatForJson, while
        // integers and strings are assigned unchanged.
        if constexpr (std::is_same_v<typename Map::mapped_type, float>) {
            out[key] = FloatForJson(value);
        } else {
            out[key] = value;
        }
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path filePath, FileWriter& writer)
    : filePath_(std::move(filePath)), writer_(&writer) {}

// On success the result holds a store and an empty error; on failure it holds only the error. A
// missing file counts as success and gives an empty store.
PreferenceStore::OpenResult PreferenceStore::Open(const std::filesystem::path& folder, FileWriter& writer,
                                                  std::chrono::system_clock::time_point now) {
    OpenResult result;
    PreferenceStore store(folder / kFileName, writer);
    const std::string shownPath = store.filePath_.string();

    std::string content;
    std::string problem;
    const ReadOutcome outcome = ReadWholeFile(store.filePath_, content, problem);
    if (outcome == ReadOutcome::Unreadable) {
        result.error = "Cannot read the preference file " + shownPath + ": " + problem +
                       ". Armory stops here so that the file is not overwritten; fix or move it and start again.";
        return result;
    }

    if (outcome == ReadOutcome::Read) {
        // Parsing goes into a separate store because ReadContent can fail halfway with some maps
        // already filled. The outer store is still empty in that case and is what the caller
        // receives.
        PreferenceStore parsed(store.filePath_, writer);
        if (parsed.ReadContent(content, problem)) {
            store = std::move(parsed);
        } else {
            std::filesystem::path keptAs;
            std::string moveProblem;
            // The damaged file has to be out of the way before an empty store is returned, since
            // the next Save would write to the same path.
            if (!KeepAside(store.filePath_, now, keptAs, moveProblem)) {
                result.error = "The preference file " + shownPath + " is damaged (" + problem +
                               ") and could not be moved aside: " + moveProblem +
                               ". Armory stops here so that the file is not overwritten.";
                return result;
            }
            Log::Error("The preference file " + shownPath + " is damaged (" + problem + "); kept it as " +
                       keptAs.filename().string() + " and started with empty preferences.");
        }
    }

    // Temporary files left by a write that was cut short (a crash, a power loss) are of no use:
    // the file they were meant to replace is still whole.
    std::error_code ignored;
    // If the folder cannot be opened, the iterator starts out equal to the end and the cleanup is
    // skipped without failing the opening.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (FileWriter::IsTemporaryFileOf(entry.path().filename().string(), kFileName)) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }

    result.store = std::move(store);
    return result;
}

// Expects empty maps. When it returns false they may hold part of the file, so the store must be
// dropped.
bool PreferenceStore::ReadContent(std::string_view content, std::string& problem) {
    std::string parseError;
    const std::optional<OrderedJson> json = ParseJson(content, parseError);
    if (!json) {
        problem = std::move(parseError);
        return false;
    }
    if (!json->is_object()) {
        problem = "expected a JSON object, found " + std::string(DescribeJsonType(*json));
        return false;
    }
    // Sections may come in any order or be absent, so an empty object is a valid file with no
    // preferences. One unknown member or bad value rejects the whole file.
    for (const auto& [name, section] : json->items()) {
        bool valid = false;
        if (name == kIntSection) {
            valid = ReadSection<std::int32_t>(section, name, ints_, problem);
        } else if (name == kFloatSection) {
            valid = ReadSection<float>(section, name, floats_, problem);
        } else if (name == kStringSection) {
            valid = ReadSection<std::string>(section, name, strings_, problem);
        } else {
            problem = "unknown member \"" + name + "\"";
        }
        if (!valid) {
            return false;
        }
    }
    // A key holds one value; a file with a key in two sections was not written by us.
    const auto inTwoSections = [&](const std::string& key, const auto& other1, const auto& other2) {
        if (other1.contains(key) || other2.contains(key)) {
            problem = "key \"" + key + "\" has more than one value";
            return true;
        }
        return false;
    };
    // Two passes cover all three pairs of maps: this one checks int against float and string, the
    // next float against string. The strings then need no pass of their own.
    for (const auto& entry : ints_) {
        if (inTwoSections(entry.first, floats_, strings_)) {
            return false;
        }
    }
    for (const auto& entry : floats_) {
        // The helper takes two maps and only one is left to compare, so the strings are passed
        // twice.
        if (inTwoSections(entry.first, strings_, strings_)) {
            return false;
        }
    }
    return true;
}

// Only the integer map is searched and nothing is converted. After SetFloat("volume", 0.5f),
// GetInt("volume", 3) returns 3.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = ints_.find(key);
    return found == ints_.end() ? defaultValue : found->second;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = floats_.find(key);
    return found == floats_.end() ? defaultValue : found->second;
}

// Returns a copy, which stays valid when the key is later changed or deleted.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = strings_.find(key);
    return found == strings_.end() ? std::string(defaultValue) : found->second;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return ints_.contains(key) || floats_.contains(key) || strings_.contains(key);
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    if (!AcceptKey(key)) {
        return false;
    }
    // Erasing first is required: emplace leaves an existing entry untouched, and the key may be
    // held under another type. Setting an int over a float therefore removes the float.
    Erase(key);
    ints_.emplace(key, value);
    unsaved_ = true;
    return true;
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!AcceptKey(key)) {
        return false;
    }
    // JSON has no form for NaN or infinity. The test comes before Erase so that a refused value
    // leaves the old one in place.
    if (!std::isfinite(value)) {
        Log::Error("Preference \"" + std::string(key) + "\" not stored: the float " + std::to_string(value) +
                   " is not a finite number.");
        return false;
    }
    Erase(key);
    floats_.emplace(key, value);
    unsaved_ = true;
    return true;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!AcceptKey(key)) {
        return false;
    }
    // The message names the key, already checked by AcceptKey, but leaves out the invalid value.
    if (!IsValidUtf8(value)) {
        Log::Error("Preference \"" + std::string(key) + "\" not stored: the string is not valid UTF-8.");
        return false;
    }
    Erase(key);
    strings_.emplace(key, value);
    unsaved_ = true;
    return true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // Deleting an absent key does not set the flag, so it causes no write at the next Flush.
    if (HasKey(key)) {
        Erase(key);
        unsaved_ = true;
    }
}

void PreferenceStore::DeleteAll() {
    ints_.clear();
    floats_.clear();
    strings_.clear();
    unsaved_ = true;
}

// Writes even when nothing has changed. The text is produced here, so later changes are not part
// of this snapshot; the cleared flag means handed to the writer, not yet on disk.
void PreferenceStore::Save() {
    writer_->WriteAtomic(filePath_, DumpJson(ToJson()));
    unsaved_ = false;
}

void PreferenceStore::Flush() {
    if (unsaved_) {
        Save();
    }
    // Runs even when nothing is unsaved, because a snapshot from an earlier Save may still be
    // waiting in the writer.
    writer_->Flush();
}

OrderedJson PreferenceStore::ToJson() const {
    OrderedJson json = OrderedJson::object();
    WriteSection(json, kIntSection, ints_);
    WriteSection(json, kFloatSection, floats_);
    WriteSection(json, kStringSection, strings_);
    return json;
}

// Called by the setters before they touch a map, so a refused key changes nothing. Lookups and
// DeleteKey skip it.
bool PreferenceStore::AcceptKey(std::string_view key) const {
    if (IsValidUtf8(key)) {
        return true;
    }
    // The key itself is left out of the line: its bytes would damage the log as well.
    Log::Error("A preference key that is not valid UTF-8 was refused.");
    return false;
}

// Removes the key from whichever map holds it and does nothing if none does. The unsaved flag is
// left to the callers, which set it themselves.
void PreferenceStore::Erase(std::string_view key) {
    if (const auto found = ints_.find(key); found != ints_.end()) {
        ints_.erase(found);
    }
    if (const auto found = floats_.find(key); found != floats_.end()) {
        floats_.erase(found);
    }
    if (const auto found = strings_.find(key); found != strings_.end()) {
        strings_.erase(found);
    }
}

}  // namespace engine
