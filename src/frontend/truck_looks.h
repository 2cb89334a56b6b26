// The customisation a truck keeps: its body colour, rims and performance kit, and which of
// them the player owns, stored per truck under keys that end in its resourceName. The menu
// writes them when a cart is bought or applied; the race builds the player's truck with them.
#pragma once

#include <string>
#include <string_view>

namespace dm {

struct TruckLooks {
  enum class Kind { BodyColor = 0, Rims = 1, Upgrade = 2 };

  // Catalogue IDs; 0 is what the truck leaves the factory with.
  int bodyColor = 0;
  int rims = 0;
  int upgrade = 0;

  int Get(Kind kind) const;
  void Set(Kind kind, int id);

  // The stored looks of RESOURCENAME; an absent or negative value reads as the factory's.
  static TruckLooks Load(std::string_view resourceName);
  void Save(std::string_view resourceName) const;

  // Factory items (ID 0) are always owned; others once bought. IDs 0..30.
  static bool Owns(std::string_view resourceName, Kind kind, int id);
  static void MarkOwned(std::string_view resourceName, Kind kind, int id);

  // "BodyColor" + resourceName and the like (int); the owned sets are bit masks under
  // "OwnedBodyColor" + resourceName.
  static std::string Key(Kind kind, std::string_view resourceName);
  static std::string OwnedKey(Kind kind, std::string_view resourceName);
};

}  // namespace dm
