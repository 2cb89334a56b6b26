// The hub's own rewarded-video path and the delayed coin payment of the pop-ups' actions.
#include "engine/core/log.h"
#include "promo/ad_manager.h"
#include "promo/callbacks_controller.h"

namespace dm {

void AdManager::ShowRewardVideo(int coins, RewardType type) {
  Log::Info(Str("------------ ShowRewardVideo Ad ----------- AdIndexAtVideoRAdsList=", AdIndexAtVideoRAdsList));
  VideoRewardCoins = coins;
  VideoRewardType = type;
  if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) return;
  // The hub-side adapter's per-network video operations are empty: nothing is shown here.
  Log::Info(Str("------------ Reward video on network ", EntryAt(RotationVideoAdsList, AdIndexAtVideoRAdsList)));
  RotationVideoAdCheckCount = 0;
  AdvanceRotation(AdIndexAtVideoRAdsList, RotationVideoAdCheckCount, RotationVideoAdsList);
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  Log::Info(Str("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList=",
                AdIndexAtVideoRAdsList));
  RewardSuccessEvent = std::move(SuccessCallback);
  if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) return;
  Log::Info(Str("------------ Reward video on network ", EntryAt(RotationVideoAdsList, AdIndexAtVideoRAdsList)));
  RotationVideoAdCheckCount = 0;
  AdvanceRotation(AdIndexAtVideoRAdsList, RotationVideoAdCheckCount, RotationVideoAdsList);
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  if (RewardSuccessEvent) {
    // Cleared before the call: the callback may ask for the next video.
    RewardVideoCallback callback = std::move(RewardSuccessEvent);
    RewardSuccessEvent = nullptr;
    callback(isRewarded);
    return;
  }
  if (CallbacksController::instance) CallbacksController::instance->VideoRewardCallback(isRewarded);
}

void AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  StartRoutine(AddCoinsAfter(waitTime, coins, TypeofDesc), "AddCoinsWithDelay");
}

Routine AdManager::AddCoinsAfter(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await Seconds(waitTime);
  CallbacksController::AddCoins(coins, TypeofDesc, RewardType::Coins);
}

}  // namespace dm
