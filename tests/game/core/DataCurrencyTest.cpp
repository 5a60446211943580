// The coin balance: credits and debits change memory only, a debit never overdraws, and a
// currency never credited reads as zero.
#include "game/core/DataCurrency.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "DataTestRig.h"

namespace {

using testsupport::DataTestRig;

// Follows one balance: 0, then 30 after the credit, still 30 after the refused debit of 31, then
// 18 after the debit of 12. The recorder shows that a credit of 0 and a refused debit report no
// change.
TEST(DataCurrencyTest, CreditsAndDebitsMoveTheBalanceWithoutOverdrawing) {
    DataTestRig rig;
    auto session = rig.Start();
    DataCurrency& currency = *session->currency;
    std::vector<std::tuple<CurrencyType, int, bool>> changes;
    currency.OnValueChange = [&](CurrencyType type, int balance, bool hasEffect) {
        changes.emplace_back(type, balance, hasEffect);
    };

    currency.Credit(CurrencyType::Gold, 0, true, "nothing");
    EXPECT_TRUE(changes.empty()) << "a credit of 0 does nothing";
    currency.Credit(CurrencyType::Gold, 30, true, "level");
    EXPECT_FALSE(currency.Debit(CurrencyType::Gold, 31, false, "too much"));
    EXPECT_EQ(currency.GetCurrency(CurrencyType::Gold), 30);
    EXPECT_TRUE(currency.Debit(CurrencyType::Gold, 12, false, "shop"));
    EXPECT_TRUE(currency.Enough(CurrencyType::Gold, 18));
    // The overload taking a byte looks the currency up by number; with 18 left, 19 is one too
    // many.
    EXPECT_FALSE(currency.Enough(std::uint8_t{0}, 19));
    EXPECT_FALSE(currency.Enough(std::uint8_t{3}, 1)) << "an unknown currency has nothing";
    EXPECT_EQ(changes, (std::vector<std::tuple<CurrencyType, int, bool>>{{CurrencyType::Gold, 30, true},
                                                                         {CurrencyType::Gold, 18, false}}));
    // Memory holds 18 by now, while the store still has the 0 written at the start.
    EXPECT_EQ(rig.StoredText("DataCurrency"), R"({"dataList":[0]})") << "balances wait for the next bulk save";
}

// The text decodes and parses well, yet has no entry for gold, so the start replaces it with the
// fresh record.
TEST(DataCurrencyTest, AStoredEmptyListCountsAsNoData) {
    DataTestRig rig;
    rig.store->SetString("DataCurrency", engine::Base64Encode(R"({"dataList":[]})"));
    auto session = rig.Start();
    EXPECT_EQ(rig.StoredText("DataCurrency"), R"({"dataList":[0]})");
}

}  // namespace
