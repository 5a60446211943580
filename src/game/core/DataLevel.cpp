// The level counter section.
#include "game/core/DataLevel.h"

#include "game/core/DataManager.h"

namespace {
// Converts the level counter to and from one stored JSON record through DataManager's helpers.
// Loading replaces the whole record in memory, while a fresh record and a passed level are stored
// at once. The key has to equal the class name, because the inherited HasData looks the section up
// by that name.
constexpr const char* kKey = "DataLevel";
}

void ArmoryRecordWrite(engine::OrderedJson& json, const LevelSaveData& record) {
    json = engine::OrderedJson::object();
    engine::recorddetail::WriteMember(json, "Id", record.Id());
    engine::recorddetail::WriteMember(json, "EnemyLeft", record.EnemyLeft());
}

bool ArmoryRecordRead(const engine::OrderedJson& json, LevelSaveData& record, engine::recorddetail::ReadError& error) {
    int id = record.Id();
    int enemyLeft = record.EnemyLeft();
    // Both members go into locals first, so a failed read leaves the record as it was.
    if (!engine::recorddetail::ReadMember(json, "Id", id, error) ||
        !engine::recorddetail::ReadMember(json, "EnemyLeft", enemyLeft, error)) {
        return false;
    }
    record.SetId(id);
    record.SetEnemyLeft(enemyLeft);
    return true;
}

void DataLevel::LoadData() { levelSave = DataManager::LoadData<::LevelSave>(kKey).value_or(::LevelSave{}); }

void DataLevel::SaveData() { DataManager::SaveData(kKey, levelSave); }

void DataLevel::NewData() {
    levelSave = ::LevelSave(1, 0);
    SaveData();
}

void DataLevel::PassLevel() {
    // Replaying keeps the best result: current 3 with highest 5 becomes current 4, highest still
    // 5.
    if (levelSave.highestLevel < levelSave.currentLevel) {
        levelSave.highestLevel = levelSave.currentLevel;
    }
    ++levelSave.currentLevel;
    SaveData();
}
