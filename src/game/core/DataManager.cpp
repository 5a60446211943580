// Start-up load, bulk saves and the safe keeping of unreadable sections.
#include "game/core/DataManager.h"

#include <string>

// Drives the listed sections through load, save and reset in list order, skipping empty slots, and
// moves stored values that failed to decode to a spare key. Store access here goes through the
// current runtime; without one, key checks answer false and nothing is set aside.
engine::PreferenceStore* DataManager::Store() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->prefs() : nullptr;
}

bool DataManager::HasData(std::string_view key) {
    const engine::PreferenceStore* prefs = Store();
    return prefs != nullptr && prefs->HasKey(key);
}

void DataManager::Initiate() {
    for (const engine::Ref<GameData>& slot : gameDatasList) {
        GameData* data = slot.Get();
        if (data == nullptr) {
            continue;
        }
        // Loading has to come before the HasData check: it deletes the key of an unreadable value,
        // and a section may also judge by the record it has just loaded.
        data->LoadData();
        if (!data->HasData()) {
            data->NewData();
        } else if (data->HasUpdateData()) {
            data->UpdateData();
            engine::Log::Error(data->GetName() + " has Update!!");
        }
        data->Initiate();
    }
}

void DataManager::LoadAllData() {
    for (const engine::Ref<GameData>& slot : gameDatasList) {
        if (GameData* data = slot.Get()) {
            data->LoadData();
        }
    }
}

void DataManager::SaveAllData() {
    for (const engine::Ref<GameData>& slot : gameDatasList) {
        if (GameData* data = slot.Get()) {
            data->SaveData();
        }
    }
}

// Removes no key itself: each section's NewData overwrites its own record, so a section that does
// not override NewData keeps what it has.
void DataManager::DeleteAllData() {
    for (const engine::Ref<GameData>& slot : gameDatasList) {
        if (GameData* data = slot.Get()) {
            data->NewData();
        }
    }
}

void DataManager::OnPause(bool paused) {
    if (paused) {
        SaveAllData();
    }
}

void DataManager::OnQuit() { SaveAllData(); }

std::string DataManager::FreeCorruptKey(std::string_view key) {
    const engine::PreferenceStore* prefs = Store();
    std::string candidate = std::string(key) + ".corrupt";
    // With "DataUser.corrupt" and "DataUser.corrupt.2" both taken, the result is
    // "DataUser.corrupt.3". Without a store the first name is returned unchecked.
    for (int n = 2; prefs != nullptr && prefs->HasKey(candidate); ++n) {
        candidate = std::string(key) + ".corrupt." + std::to_string(n);
    }
    return candidate;
}

void DataManager::KeepUnreadable(std::string_view key, std::string_view problem) {
    engine::PreferenceStore* prefs = Store();
    if (prefs == nullptr) {
        return;
    }
    const std::string kept = FreeCorruptKey(key);
    // The value may have been stored as a number by something else; keep it as it was.
    const engine::OrderedJson content = prefs->ToJson();
    const std::string name(key);
    if (content.contains("int") && content["int"].contains(name)) {
        prefs->SetInt(kept, prefs->GetInt(key));
    } else if (content.contains("float") && content["float"].contains(name)) {
        prefs->SetFloat(kept, prefs->GetFloat(key));
    } else {
        prefs->SetString(kept, prefs->GetString(key));
    }
    // The key goes only after its copy is set. If it stayed, the default HasData would still
    // answer true and start-up would skip NewData.
    prefs->DeleteKey(key);
    prefs->Save();
    engine::Log::Error("Saved data " + name + " could not be read (" + std::string(problem) + "); kept as " + kept +
                       ", starting it fresh");
}
