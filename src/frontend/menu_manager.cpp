// The menu controller's video reward.
#include "frontend/menu_manager.h"

#include "engine/core/log.h"
#include "frontend/player_data.h"

namespace dm {

void MenuManager::GiveReward() {
  Log::Info("------ Menu GiveReward: 1000 coins");
  PlayerData::currency += 1000;
  PlayerData::SaveCurrency();
}

}  // namespace dm
