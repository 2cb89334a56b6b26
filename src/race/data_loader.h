// DataLoader: the race-preference loader. Copies the race choices the menu stored (vehicle,
// name, laps, opponents, difficulty, race kind) into the race director; a missing key
// leaves the director's own value.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class GameObject;

class DataLoader : public Component {
 public:
  // The player vehicles that can be raced, by the menu's vehicle index.
  std::vector<Ref<GameObject>> PlayerTrucks;

  void LoadRacePreferences();
};

}  // namespace dm
