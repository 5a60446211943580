// The player's profile sections as the preference store holds them: Base64 of a record's compact
// JSON, read the way the game reads them at start-up. A value that reads is a record whose text
// re-encodes to itself; one that does not is kept aside, whole, and the section starts fresh.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/Base64.h"
#include "engine/FileWriter.h"
#include "engine/JsonRecord.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "game/core/DataCurrency.h"
#include "game/core/DataLevel.h"
#include "game/core/DataManager.h"
#include "game/core/DataSaveUser.h"

namespace {

using fuzzsupport::Check;

engine::PreferenceStore& Store() {
    static engine::FileWriter writer;
    static std::optional<engine::PreferenceStore> store = [] {
        auto opened = engine::PreferenceStore::Open(fuzzsupport::FreshFolder("profile"), writer);
        Check(opened.store.has_value(), "cannot open a preference store: " + opened.error);
        return std::move(opened.store);
    }();
    return *store;
}

engine::Runtime& Runtime() {
    static engine::Runtime runtime;
    static const bool wired = [] {
        runtime.SetPrefs(&Store());
        return true;
    }();
    (void)wired;
    return runtime;
}

template <typename Record>
void ReadSection(const char* key, const std::string& stored) {
    engine::PreferenceStore& prefs = Store();
    prefs.DeleteAll();
    if (!prefs.SetString(key, stored)) {
        return;  // not UTF-8: no prefs.json can hold it
    }
    const std::optional<std::string> bytes = engine::Base64Decode(stored);
    if (bytes) {
        Check(engine::Base64Encode(*bytes) == stored, "Base64 decoded text that it would not have written");
    }
    const std::optional<Record> record = DataManager::LoadData<Record>(key);
    if (!record) {
        // Kept aside whole under the first free name, and the section reads as absent.
        Check(!prefs.HasKey(key), std::string(key) + ": an unreadable value stayed in place");
        Check(prefs.GetString(std::string(key) + ".corrupt") == stored,
              std::string(key) + ": the unreadable value was not kept aside as it was");
        return;
    }
    Check(bytes.has_value(), std::string(key) + ": a value that is not Base64 read as a record");
    // The record's own text is a fixed point: writing what it reads gives the same text back.
    const std::string text = engine::WriteRecord(*record);
    const std::string encoded = engine::Base64Encode(text);
    prefs.SetString(key, encoded);
    const std::optional<Record> again = DataManager::LoadData<Record>(key);
    Check(again.has_value(), std::string(key) + ": a record's own text does not read back");
    Check(engine::WriteRecord(*again) == text, std::string(key) + ": a record does not re-encode to the same text");
    if (*bytes == text) {
        Check(encoded == stored, std::string(key) + ": a record's text re-encodes to another value");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    (void)Runtime();
    const std::string stored(fuzzsupport::AsText(data, size));
    ReadSection<DataSaveUser>("DataUser", stored);
    ReadSection<LevelSave>("DataLevel", stored);
    ReadSection<CurrencySave>("DataCurrency", stored);
    // Nothing of this input is left behind, the kept copies' saves included, so the leak check
    // has nothing to look into.
    Store().DeleteAll();
    Store().Flush();
    return 0;
}
