// A linear level counter (key "DataLevel"): the current level and the highest one passed.
#pragma once

#include <vector>

#include "engine/JsonRecord.h"
#include "game/core/GameData.h"

class LevelSaveData {
public:
    [[nodiscard]] int Id() const { return id; }
    void SetId(int value) { id = value; }
    [[nodiscard]] int EnemyLeft() const { return enemyLeft; }
    void SetEnemyLeft(int value) { enemyLeft = value; }

private:
    int id = 0;
    int enemyLeft = 0;
};

// Stored as {"Id": ..., "EnemyLeft": ...}, the names of the accessors.
void ArmoryRecordWrite(engine::OrderedJson& json, const LevelSaveData& record);
[[nodiscard]] bool ArmoryRecordRead(const engine::OrderedJson& json, LevelSaveData& record,
                                    engine::recorddetail::ReadError& error);

struct LevelSave {
    LevelSave() = default;
    LevelSave(int currentLevelId, int highestLevelId) : currentLevel(currentLevelId), highestLevel(highestLevelId) {}

    int currentLevel = 0;
    int highestLevel = 0;
    std::vector<LevelSaveData> dataList;  // nothing adds to it yet
};
ARMORY_RECORD(LevelSave, currentLevel, highestLevel, dataList)

class DataLevel : public GameData {
public:
    ::LevelSave levelSave;

    [[nodiscard]] ::LevelSave& LevelSave() { return levelSave; }
    void SetLevelSave(::LevelSave save) { levelSave = std::move(save); }

    void LoadData() override;
    void SaveData() override;
    void NewData() override;

    [[nodiscard]] int CurrentLevelId() const { return levelSave.currentLevel; }
    void SetCurrentLevelId(int id) { levelSave.currentLevel = id; }
    [[nodiscard]] int HighestLevelId() const { return levelSave.highestLevel; }
    void SetHighestLevelId(int id) { levelSave.highestLevel = id; }

    [[nodiscard]] int GetCurrentLevel() const { return levelSave.currentLevel; }
    // Raises the highest level to the current one, moves to the next, and stores.
    void PassLevel();
};
