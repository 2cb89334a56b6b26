// LayerMask: the named collision layers (0..31) that scene objects carry, and masks of them.
// The game's own layers sit at fixed indices so stored objects and masks keep their meaning.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace dm {

struct LayerMask {
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;  // "Ignore Raycast": skipped by the default ray mask
  static constexpr int kTrack = 8;          // static world geometry: roads, walls, kerbs
  static constexpr int kIgnoreCollision = 9;  // ghosts and respawning racers: collide with the track only
  static constexpr int kAll = ~0;

  // Index of the layer called NAME, or -1 (with no log line: callers test for it).
  static int NameToLayer(std::string_view name);
  // Name of layer INDEX, or "" for an unnamed or out-of-range index.
  static std::string LayerToName(int index);
  // Mask with the bit of every named layer set; unknown names are skipped with a warning.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Names a free layer (10..31); false, with a warning, for a built-in or out-of-range index.
  static bool SetLayerName(int index, std::string_view name);
};

}  // namespace dm
