// The coin wallet against the preference store, the balance text and the composed keys.
#include "frontend/player_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"

namespace dm {
namespace {

// Checks how the balance in PlayerData::currency and the stored Currency key are kept in
// agreement, and how amounts and keys become text. Both are shared between tests, so SetUp clears
// them together with the log history that some tests search. The operations differ in where they
// start: loading, getting and adding prefer the stored value, while deducting works on the value
// in memory and then writes it.
class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Close();
    Prefs::DeleteAll();
    PlayerData::currency = 0;
    Log::SetEcho(false);
    Log::ClearHistory();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    Log::SetEcho(true);
  }
};

TEST_F(WalletTest, LoadingAnEmptyProfileStartsAtZeroLogsTheResetAndWritesNothing) {
  // A leftover 900 makes the reset visible, and the unlocked levels stored next show that nothing
  // else in the store is touched.
  PlayerData::currency = 900;
  Prefs::SetInt("UnlockedLevels", 25);
  PlayerData::LoadCurrency();
  EXPECT_EQ(PlayerData::currency, PlayerData::startingCurrency);
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_TRUE(Log::Contains("Player data has been reset."));
  EXPECT_FALSE(Prefs::HasKey("Currency"));
  EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 25);
  EXPECT_EQ(BalanceText(PlayerData::currency), " 0");
}

TEST_F(WalletTest, LoadingAStoredBalanceTakesItWithoutTheResetLine) {
  Prefs::SetInt(PrefKeys::kCurrency, 3200);
  PlayerData::LoadCurrency();
  EXPECT_EQ(PlayerData::currency, 3200);
  EXPECT_FALSE(Log::Contains("Player data has been reset."));
}

TEST_F(WalletTest, DeductingOnlyHappensFromAPositiveBalanceAndIsAlwaysWritten) {
  struct Case {
    int balance;
    int amount;
    int expected;
  };
  const Case cases[] = {
      {0, 500, 0},       // nothing to pay with: unchanged, but still written
      {1, 500, -499},    // any positive balance pays in full, even into debt
      {2000, 500, 1500},
      {-499, 100, -499},
  };
  // Being in debt counts as having nothing to pay with, so -499 stays put, while 2000 - 500 gives
  // 1500.
  for (const Case& c : cases) {
    // Emptying the store each round makes HasKey prove that this very call wrote the balance, even
    // when it didn't change.
    Prefs::DeleteAll();
    PlayerData::currency = c.balance;
    PlayerData::DeductCurrency(c.amount);
    EXPECT_EQ(PlayerData::currency, c.expected) << "from " << c.balance;
    ASSERT_TRUE(Prefs::HasKey("Currency")) << "from " << c.balance;
    EXPECT_EQ(Prefs::GetInt("Currency"), c.expected) << "from " << c.balance;
  }
}

TEST_F(WalletTest, AddingStartsFromTheStoredBalanceAndKeepsMemoryWhenNoneIsStored) {
  Prefs::SetInt("Currency", 200);
  PlayerData::currency = 150;
  PlayerData::AddCurrency(100);
  // The stored 200 wins over the 150 in memory: 200 + 100 = 300. Below, with no stored key, memory
  // is the base: 150 + 100 = 250.
  EXPECT_EQ(PlayerData::currency, 300);
  EXPECT_EQ(Prefs::GetInt("Currency"), 300);

  Prefs::DeleteAll();
  PlayerData::currency = 150;
  PlayerData::AddCurrency(100);
  EXPECT_EQ(PlayerData::currency, 250);
  EXPECT_EQ(Prefs::GetInt("Currency"), 250);
}

TEST_F(WalletTest, AddingPastTheLargestBalanceStopsThereInsteadOfWrapping) {
  // Adding 100 would pass the int range by 90. Signed overflow is undefined in C++, so the limit
  // can't be left to a check on an int result.
  Prefs::SetInt("Currency", INT_MAX - 10);
  PlayerData::AddCurrency(100);
  EXPECT_EQ(PlayerData::currency, INT_MAX);
}

TEST_F(WalletTest, GettingRereadsTheStoreButKeepsMemoryWhenTheKeyIsAbsent) {
  PlayerData::currency = 75;
  EXPECT_EQ(PlayerData::GetCurrency(), 75);
  Prefs::SetInt("Currency", 640);
  EXPECT_EQ(PlayerData::GetCurrency(), 640);
  // Getting also refreshes memory, so the 75 has been replaced by the stored 640.
  EXPECT_EQ(PlayerData::currency, 640);
}

TEST_F(WalletTest, UnlockWritesIntOneUnderTheKey) {
  PlayerData::Unlock("Truck_Hauler");
  EXPECT_EQ(Prefs::GetInt("Truck_Hauler"), 1);
}

TEST(BalanceText, IsASpaceThenTheAmountWithThousandsSeparators) {
  struct Case {
    int amount;
    const char* text;
  };
  // Separators count from the right, so 999 has none and 100000 has one; the minus sign follows
  // the space and isn't counted as a digit. INT_MIN is included because its magnitude doesn't fit
  // an int, so plain negation would overflow.
  const Case cases[] = {
      {0, " 0"},          {7, " 7"},           {999, " 999"},
      {1000, " 1,000"},   {12500, " 12,500"},  {100000, " 100,000"},
      {1234567, " 1,234,567"}, {-499, " -499"}, {-1000, " -1,000"},
      {INT_MAX, " 2,147,483,647"}, {INT_MIN, " -2,147,483,648"},
  };
  for (const Case& c : cases) EXPECT_EQ(BalanceText(c.amount), c.text) << c.amount;
}

TEST(PrefKeys, ComposedKeysAppendWithoutSeparator) {
  EXPECT_EQ(PrefKeys::BestTimeKey("Desert_Loop"), "BestTimeDesert_Loop");
  EXPECT_EQ(PrefKeys::BestTimeFloatKey("Desert_Loop"), "BestTimeFloatDesert_Loop");
  // The index goes into the key as it is, counted from zero, so 29 belongs to the thirtieth level.
  EXPECT_EQ(PrefKeys::LevelRecordKey(0), "levelss0");
  EXPECT_EQ(PrefKeys::LevelRecordKey(29), "levelss29");
}

}  // namespace
}  // namespace dm
