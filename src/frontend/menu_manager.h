// MenuManager: the menu controller of the menu scene, published in `mee`.
// Only the process-wide values a race reads and writes are here (the level being raced, its
// reward, the chosen vehicle) and the video reward the advertisement adapter pays through
// it; the rest of the class comes with the menu.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class MenuManager : public Component {
 public:
  static inline Ref<MenuManager> mee;

  static inline int CurrentLevel = 1;        // 1-based level being raced
  static inline int CurrentLevelReward = 0;  // coins for winning it (the level's price)
  static inline int vehicleIndex = 0;        // showroom index of the chosen vehicle
  static inline bool ComingForUpgrade = false;

  // A watched menu video (reward kind 0): 1000 coins into the wallet. The redraw of the
  // menu's pages comes with the menu.
  void GiveReward();

  void Awake() override { mee = this; }
};

}  // namespace dm
