// The persistence hub: holds the read-only catalogues and the player's data sections, loads or
// creates every section at start-up, and writes them all back when the game is paused or quits.
// A section is stored as one string in the preference store: Base64 of the compact JSON of its
// record. A stored value that cannot be read is kept aside, never lost, and the section is made
// fresh.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Base64.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "game/core/GameAsset.h"
#include "game/core/GameData.h"
#include "game/core/MonoSingleton.h"

class DataManager : public MonoSingleton<DataManager> {
public:
    std::vector<GameAsset*> assetsList;                // catalogues; not owned
    std::vector<engine::Ref<GameData>> gameDatasList;  // sections, in load order

    // The first catalogue whose class is named as T; none otherwise.
    template <typename T>
    [[nodiscard]] T* GetAsset() const {
        const std::string wanted = GameAsset::Demangle(typeid(T).name());
        for (GameAsset* asset : assetsList) {
            if (asset == nullptr) {
                // An empty slot ends the search: the scene is set up wrong.
                engine::Log::Error("Missing GameAsset: " + wanted);
                return nullptr;
            }
            if (asset->TypeName() == wanted) {
                return dynamic_cast<T*>(asset);
            }
        }
        return nullptr;
    }

    // The first section whose class is named as T; none otherwise.
    template <typename T>
    [[nodiscard]] T* GetData() const {
        const std::string wanted = GameAsset::Demangle(typeid(T).name());
        for (const engine::Ref<GameData>& slot : gameDatasList) {
            GameData* data = slot.Get();
            if (data == nullptr) {
                engine::Log::Error("Missing GameData: " + wanted);
                return nullptr;
            }
            if (data->TypeName() == wanted) {
                return dynamic_cast<T*>(data);
            }
        }
        return nullptr;
    }

    // Stores the record under key and flushes the store to disk.
    template <typename T>
    static void SaveData(std::string_view key, const T& userSaveData) {
        engine::PreferenceStore* prefs = Store();
        if (prefs == nullptr) {
            return;
        }
        prefs->SetString(key, engine::Base64Encode(engine::WriteRecord(userSaveData)));
        prefs->Save();
    }

    // The record stored under key; none when absent. A value that cannot be read is moved aside
    // (see KeepUnreadable) and also gives none, so the section is made fresh.
    template <typename T>
    [[nodiscard]] static std::optional<T> LoadData(std::string_view key) {
        const engine::PreferenceStore* prefs = Store();
        if (prefs == nullptr || !prefs->HasKey(key)) {
            return std::nullopt;
        }
        std::string problem;
        std::optional<T> record = Decode<T>(prefs->GetString(key), problem);
        if (!record) {
            KeepUnreadable(key, problem);
        }
        return record;
    }

    // The record stored under key, read and nothing else: none when absent or unreadable, and an
    // unreadable value stays where it is for the start-up load to deal with.
    template <typename T>
    [[nodiscard]] static std::optional<T> PeekData(std::string_view key) {
        const engine::PreferenceStore* prefs = Store();
        if (prefs == nullptr || !prefs->HasKey(key)) {
            return std::nullopt;
        }
        std::string problem;
        return Decode<T>(prefs->GetString(key), problem);
    }

    [[nodiscard]] static bool HasData(std::string_view key);

    // The start-up load of every section, in list order.
    void Initiate() override;
    void LoadAllData();
    void SaveAllData();
    // Every section builds and stores a fresh record.
    void DeleteAllData();

    void OnPause(bool paused) override;
    // Saves everything; unlike other singletons the registration stays, so sections can still
    // reach the manager while the game shuts down.
    void OnQuit() override;

    // Where an unreadable copy of key is kept: "<key>.corrupt", else "<key>.corrupt.2", ...
    [[nodiscard]] static std::string FreeCorruptKey(std::string_view key);

private:
    [[nodiscard]] static engine::PreferenceStore* Store();
    // The record in a stored value; none, with what is wrong in `problem`, when it is not one.
    template <typename T>
    [[nodiscard]] static std::optional<T> Decode(const std::string& stored, std::string& problem) {
        if (stored.empty()) {
            problem = "it is empty or not text";
            return std::nullopt;
        }
        const std::optional<std::string> bytes = engine::Base64Decode(stored);
        if (!bytes) {
            problem = "it is not Base64";
            return std::nullopt;
        }
        if (!engine::IsValidUtf8(*bytes)) {
            problem = "it is not UTF-8 text";
            return std::nullopt;
        }
        engine::RecordResult<T> record = engine::ReadRecord<T>(*bytes);
        if (!record.Ok()) {
            problem = record.error;
            return std::nullopt;
        }
        return std::move(record.value);
    }
    // Copies the unreadable value of key to a free "<key>.corrupt..." key, deletes key so the
    // section reads as absent, and logs an error that names the section.
    static void KeepUnreadable(std::string_view key, std::string_view problem);
};
