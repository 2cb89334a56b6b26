// The coin wallet over the preference store.
#include "frontend/player_data.h"

#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"

namespace dm {
namespace {

// Sums are taken wide and saturate instead of wrapping: an edited or huge stored balance
// must not turn a reward into a debt (and int overflow is undefined).
int Saturate(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void PlayerData::LoadCurrency() {
  if (Prefs::HasKey(PrefKeys::kCurrency)) {
    currency = Prefs::GetInt(PrefKeys::kCurrency);
  } else {
    currency = startingCurrency;
    Log::Info("Player data has been reset.");
  }
}

void PlayerData::SaveCurrency() { Prefs::SetInt(PrefKeys::kCurrency, currency); }

void PlayerData::AddCurrency(int amount) {
  const std::int64_t stored = Prefs::GetInt(PrefKeys::kCurrency, currency);
  currency = Saturate(stored + amount);
  SaveCurrency();
}

void PlayerData::DeductCurrency(int amount) {
  if (currency >= 1) currency = Saturate(static_cast<std::int64_t>(currency) - amount);
  SaveCurrency();
}

int PlayerData::GetCurrency() {
  currency = Prefs::GetInt(PrefKeys::kCurrency, currency);
  return currency;
}

void PlayerData::Unlock(std::string_view key) { Prefs::SetInt(key, 1); }

std::string BalanceText(int amount) {
  // Widened first: the magnitude of INT_MIN does not fit an int.
  const std::int64_t wide = amount;
  const std::string digits = std::to_string(wide < 0 ? -wide : wide);
  std::string text = amount < 0 ? " -" : " ";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace dm
