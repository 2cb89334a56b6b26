// Coin rewards into the wallet.
#include "promo/callbacks_controller.h"

#include "engine/core/log.h"
#include "frontend/player_data.h"
#include "promo/coins_added_pop_up.h"

namespace dm {

// Turns a finished video or a promotion action into coins. A video's amount and kind are read from
// the hub, where they were stored when the video was requested, while the share and follow rewards
// call AddCoins directly after their delay.
void CallbacksController::VideoRewardCallback(bool isRewarded) {
  if (!isRewarded || !AdManager::instance) return;
  AdManager& hub = *AdManager::instance;
  switch (hub.VideoRewardType) {
    case AdManager::RewardType::Coins:
      Log::Info("------ Give coins as reward");
      AddCoins(hub.VideoRewardCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
      break;
    case AdManager::RewardType::DoubleCoins:
      Log::Info("----- Give Double coins as reward");
      break;
    case AdManager::RewardType::Resume:
      Log::Info("----- Resume Game play");
      break;
    default:
      break;
  }
}

// The wallet is updated and saved before the pop-up opens, so the coins don't depend on the pop-up
// being present.
void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType) {
  myAdder(coins);
  if (rewardType != AdManager::RewardType::WelcomeGift && rewardType != AdManager::RewardType::WatchVideoAgain &&
      CoinsAddedPopUp::instance)
    CoinsAddedPopUp::instance->Open(coins, rewardDescType);
}

// Saves on each payment: with 500 in the wallet and 50 added, 550 is stored at once.
void CallbacksController::myAdder(int coins) {
  PlayerData::currency += coins;
  PlayerData::SaveCurrency();
}

}  // namespace dm
