// prefs.json as the game finds it at start-up. Whatever the file holds, opening gives a store:
// a file of the right form is read, anything else is kept aside under a new name and the store
// starts empty. What was read is saved and read back the same, and a damaged file is never lost.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/FileWriter.h"
#include "engine/PreferenceStore.h"

namespace {

using fuzzsupport::Check;

const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1798664400));

std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    static engine::FileWriter writer;
    const std::string content(fuzzsupport::AsText(data, size));
    const std::filesystem::path folder = fuzzsupport::FreshFolder("prefs");
    const std::filesystem::path file = folder / engine::PreferenceStore::kFileName;
    fuzzsupport::WriteFile(file, content);

    engine::PreferenceStore::OpenResult opened = engine::PreferenceStore::Open(folder, writer, kNow);
    Check(opened.store.has_value(), "a readable file did not open: " + opened.error);
    engine::PreferenceStore& store = *opened.store;
    const engine::OrderedJson read = store.ToJson();

    const std::vector<std::filesystem::path> entries = Entries(folder);
    if (!std::filesystem::exists(file)) {
        // Kept aside: the one other file holds the bytes as they were, and the store is empty.
        Check(entries.size() == 1, "a damaged file was not kept aside as one file");
        Check(fuzzsupport::ReadFile(entries.front()) == content, "the kept copy differs from the damaged file");
        for (const auto& [section, values] : read.items()) {
            Check(values.empty(), "a damaged file left values in the store");
        }
        return 0;
    }
    Check(entries.size() == 1, "a good file left other files beside it");
    Check(fuzzsupport::ReadFile(file) == content, "opening a good file changed it");

    // What was read goes back to disk and reads back the same.
    // A key of the harness's own, not one of the file's, makes the store write itself.
    std::string touch = "fuzz.touch";
    while (store.HasKey(touch)) {
        touch += "+";
    }
    store.SetInt(touch, 1);
    store.DeleteKey(touch);
    store.Save();
    store.Flush();
    engine::PreferenceStore::OpenResult reopened = engine::PreferenceStore::Open(folder, writer, kNow);
    Check(reopened.store.has_value(), "the store's own file did not open: " + reopened.error);
    Check(std::filesystem::exists(file), "the store's own file was kept aside as damaged");
    Check(reopened.store->ToJson() == read, "the store's own file reads back differently");
    return 0;
}
