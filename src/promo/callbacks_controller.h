// CallbacksController: pays coin rewards into the wallet, with or without the reward pop-up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "promo/ad_manager.h"

namespace dm {

class CallbacksController : public Component {
 public:
  static inline Ref<CallbacksController> instance;

  // The hub's pending video reward, when the video was watched with a reward.
  void VideoRewardCallback(bool isRewarded);
  // Adds COINS to the wallet and saves it; opens the reward pop-up unless the reward is the
  // welcome gift or a watch-again video. No state: callable without an instance.
  static void AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);
  // Adds COINS to the wallet and saves it, with no pop-up.
  static void myAdder(int coins);

  void Awake() override { instance = this; }
};

}  // namespace dm
