// A coin balance per currency (key "DataCurrency"). Balances change in memory and reach the
// store with the next pause, quit or save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"
#include "game/core/GameData.h"

enum class CurrencyType : int { Gold = 0 };

struct CurrencySave {
    std::vector<int> dataList;  // the balance of each currency, by its value
};
ARMORY_RECORD(CurrencySave, dataList)

class DataCurrency : public GameData {
public:
    CurrencySave saveData;
    // Called with the currency, its new balance and whether to show an effect; may be empty.
    std::function<void(CurrencyType, int, bool)> OnValueChange;

    [[nodiscard]] CurrencySave& DataSave() { return saveData; }
    void SetDataSave(CurrencySave save) { saveData = std::move(save); }

    void LoadData() override;
    void SaveData() override;
    void NewData() override;
    // Whether the loaded record holds any balance; the store key is not looked at.
    [[nodiscard]] bool HasData() override { return !saveData.dataList.empty(); }

    void Credit(CurrencyType type, int value, bool hasEffect, const std::string& source);
    // False, with nothing changed, when the balance is too small.
    [[nodiscard]] bool Debit(CurrencyType type, int value, bool hasEffect, const std::string& reason);
    [[nodiscard]] bool Enough(CurrencyType type, int value) const;
    [[nodiscard]] bool Enough(std::uint8_t typeId, int value) const;
    [[nodiscard]] int GetCurrency(CurrencyType type) const;

private:
    int& Balance(CurrencyType type);
};
