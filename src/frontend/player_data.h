// The coin wallet: a process-wide balance shown by every screen, persisted under the
// preference key "Currency".
#pragma once

#include <string>
#include <string_view>

namespace dm {

// Static only; no instances are made.
class PlayerData {
 public:
  // Balance of a profile that has no "Currency" key yet.
  static inline int startingCurrency = 0;
  // The balance every screen shows; whoever changes it directly must call SaveCurrency.
  static inline int currency = 0;

  // From "Currency", or startingCurrency (logging the reset) when the key is absent.
  static void LoadCurrency();
  static void SaveCurrency();
  // The stored balance wins over memory, then AMOUNT is added and written.
  static void AddCurrency(int amount);
  // Subtracts AMOUNT only while the balance is at least 1 (so a purchase may leave it
  // negative), and writes the balance in every case.
  static void DeductCurrency(int amount);
  // Re-reads "Currency" (memory stays when it is absent) and returns the balance.
  static int GetCurrency();
  // Writes int 1 under KEY: a vehicle's resourceName, for instance.
  static void Unlock(std::string_view key);

  PlayerData() = delete;
};

// A balance as the screens show it: one space, then the amount with thousands separators
// and no decimals: " 12,500", " 0", " -499".
std::string BalanceText(int amount);

}  // namespace dm
