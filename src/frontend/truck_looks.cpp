// Stored truck customisation: the chosen items and the owned sets per truck.
#include "frontend/truck_looks.h"

#include <cstdint>

#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"

namespace dm {
namespace {

// Indexed by the value of Kind, so the entries must stay in the order body colour, rims, upgrade;
// swapping two would read one kind's stored choice as another's.
constexpr std::string_view kKindName[] = {PrefKeys::kBodyColorPrefix, PrefKeys::kRimColorPrefix, PrefKeys::kUpgradePrefix};
constexpr int kMaxId = 30;  // the owned sets are 31-bit masks

std::string_view Name(TruckLooks::Kind kind) { return kKindName[static_cast<int>(kind)]; }

}  // namespace

int TruckLooks::Get(Kind kind) const {
  switch (kind) {
    case Kind::BodyColor: return bodyColor;
    case Kind::Rims: return rims;
    case Kind::Upgrade: return upgrade;
  }
  return 0;
}

void TruckLooks::Set(Kind kind, int id) {
  switch (kind) {
    case Kind::BodyColor: bodyColor = id; break;
    case Kind::Rims: rims = id; break;
    case Kind::Upgrade: upgrade = id; break;
  }
}

std::string TruckLooks::Key(Kind kind, std::string_view resourceName) {
  return std::string(Name(kind)) + std::string(resourceName);
}

std::string TruckLooks::OwnedKey(Kind kind, std::string_view resourceName) {
  return std::string(PrefKeys::kOwnedPrefix) + Key(kind, resourceName);
}

TruckLooks TruckLooks::Load(std::string_view resourceName) {
  TruckLooks looks;
  for (Kind kind : {Kind::BodyColor, Kind::Rims, Kind::Upgrade}) {
    int id = Prefs::GetInt(Key(kind, resourceName), 0);
    // A value the catalogue cannot hold (a hand-edited profile) falls back to the factory's.
    looks.Set(kind, id >= 0 && id <= kMaxId ? id : 0);
  }
  return looks;
}

// Writes the three IDs unchecked. An ID outside 0..30 is stored as it is, but Load then reads it
// back as 0.
void TruckLooks::Save(std::string_view resourceName) const {
  for (Kind kind : {Kind::BodyColor, Kind::Rims, Kind::Upgrade}) Prefs::SetInt(Key(kind, resourceName), Get(kind));
}

bool TruckLooks::Owns(std::string_view resourceName, Kind kind, int id) {
  if (id == 0) return true;
  // This check must come before the shift below, since shifting a 32-bit value by a negative count
  // or by 32 or more is undefined.
  if (id < 0 || id > kMaxId) return false;
  const auto mask = static_cast<std::uint32_t>(Prefs::GetInt(OwnedKey(kind, resourceName), 0));
  // Bit number id tells ownership. With mask 10 (binary 1010), ID 3 gives 10 >> 3 = 1, owned; ID 2
  // gives 10 >> 2 = 2, whose low bit is 0, not owned.
  return (mask >> id) & 1u;
}

void TruckLooks::MarkOwned(std::string_view resourceName, Kind kind, int id) {
  // ID 0 gets no bit because Owns answers true for it without reading the mask.
  if (id <= 0 || id > kMaxId) return;
  auto mask = static_cast<std::uint32_t>(Prefs::GetInt(OwnedKey(kind, resourceName), 0));
  // OR keeps the earlier purchases and makes a repeat harmless: mask 2 with ID 3 becomes 10, and
  // stays 10 if marked again.
  mask |= 1u << id;
  Prefs::SetInt(OwnedKey(kind, resourceName), static_cast<std::int32_t>(mask));
}

}  // namespace dm
