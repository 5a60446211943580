// The game's key-value preferences: 32-bit integers, finite floats and UTF-8 strings by key,
// kept in prefs.json in the data folder as {"int": {...}, "float": {...}, "string": {...}} with
// keys sorted. Saving hands a snapshot to the FileWriter and returns at once. A damaged file is
// kept aside under a new name and the store starts empty; a file that cannot be read at all
// makes opening fail, so that nothing overwrites it. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/FileWriter.h"
#include "engine/JsonRecord.h"

namespace engine {

class PreferenceStore {
public:
    struct OpenResult;

    static constexpr std::string_view kFileName = "prefs.json";
    // A damaged file becomes "prefs.json.corrupt-<UTC YYYYMMDDTHHMMSSZ>-<counter>".
    static constexpr std::string_view kCorruptInfix = ".corrupt-";

    // Reads folder/prefs.json. now stamps the name of a damaged file that is kept aside.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& folder, FileWriter& writer,
                                         std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // Each setter replaces whatever the key held, of any type. A key or string that is not
    // UTF-8, or a float that is not finite, is refused with an error line and false, and the
    // key keeps its old value.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Hands the current content to the writer; returns without waiting for the disk.
    void Save();
    // Saves changes not saved yet, then waits until the latest snapshot is on disk.
    void Flush();

    // The content in the form of the file, for scripts and tests.
    [[nodiscard]] OrderedJson ToJson() const;
    [[nodiscard]] const std::filesystem::path& FilePath() const { return filePath_; }

private:
    template <typename T>
    using Section = std::map<std::string, T, std::less<>>;

    PreferenceStore(std::filesystem::path filePath, FileWriter& writer);
    // Fills the empty store from the file's text, or says what is wrong with it.
    [[nodiscard]] bool ReadContent(std::string_view content, std::string& problem);
    [[nodiscard]] bool AcceptKey(std::string_view key) const;
    void Erase(std::string_view key);

    std::filesystem::path filePath_;
    FileWriter* writer_ = nullptr;  // outlives the store; a pointer so the store can move
    Section<std::int32_t> ints_;
    Section<float> floats_;
    Section<std::string> strings_;
    bool unsaved_ = false;  // changed since the last Save
};

struct PreferenceStore::OpenResult {
    std::optional<PreferenceStore> store;
    std::string error;  // why opening failed; empty when store holds the store
};

}  // namespace engine
