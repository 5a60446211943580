// Balances of the currency section.
#include "game/core/DataCurrency.h"

#include <cstddef>

#include "game/core/DataManager.h"

namespace {
constexpr const char* kKey = "DataCurrency";
}

// When DataManager has no saved section to give, the section starts from a default CurrencySave.
void DataCurrency::LoadData() { saveData = DataManager::LoadData<CurrencySave>(kKey).value_or(CurrencySave{}); }

void DataCurrency::SaveData() { DataManager::SaveData(kKey, saveData); }

void DataCurrency::NewData() {
    saveData = CurrencySave{{0}};
    SaveData();
}

// Grows the list on demand with zeros: asking for index 3 of a one-slot list makes it four long.
// The reference is good only until the list grows again.
int& DataCurrency::Balance(CurrencyType type) {
    const auto index = static_cast<std::size_t>(type);
    if (saveData.dataList.size() <= index) {
        saveData.dataList.resize(index + 1, 0);
    }
    return saveData.dataList[index];
}

void DataCurrency::Credit(CurrencyType type, int value, bool hasEffect, const std::string& source) {
    static_cast<void>(source);
    // A zero credit neither creates a slot nor notifies. Other credits change the balance in
    // memory; writing it out is left to SaveData.
    if (value == 0) {
        return;
    }
    int& balance = Balance(type);
    balance += value;
    if (OnValueChange) {
        OnValueChange(type, balance, hasEffect);
    }
}

bool DataCurrency::Debit(CurrencyType type, int value, bool hasEffect, const std::string& reason) {
    static_cast<void>(reason);
    // Tested through GetCurrency, which cannot grow the list, so a refused debit changes nothing.
    // With a balance of 50, a debit of 80 returns false without notifying, and one of 50 leaves 0.
    if (GetCurrency(type) < value) {
        return false;
    }
    int& balance = Balance(type);
    balance -= value;
    if (OnValueChange) {
        OnValueChange(type, balance, hasEffect);
    }
    return true;
}

bool DataCurrency::Enough(CurrencyType type, int value) const { return GetCurrency(type) >= value; }

bool DataCurrency::Enough(std::uint8_t typeId, int value) const {
    return Enough(static_cast<CurrencyType>(typeId), value);
}

int DataCurrency::GetCurrency(CurrencyType type) const {
    const auto index = static_cast<std::size_t>(type);
    // A currency never credited has no slot yet: its balance is 0.
    return index < saveData.dataList.size() ? saveData.dataList[index] : 0;
}
