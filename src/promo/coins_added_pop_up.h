// CoinsAddedPopUp: the reward pop-up: a thank-you line, the coins paid and a watch-again offer.
#pragma once

#include "engine/ui/text.h"
#include "promo/ad_manager.h"
#include "promo/promo_page.h"

namespace dm {

class CoinsAddedPopUp : public PromoPage {
 public:
  static inline Ref<CoinsAddedPopUp> instance;

  Ref<GameObject> PopUp;
  Ref<GameObject> CloseBtn;
  Ref<Text> Desc;        // thank-you line
  Ref<Text> RewardDesc;  // "Your reward N Coins"

  void Open(int Coins, AdManager::RewardDescType rewardType);
  void WatchVideoClick();

 protected:
  void Publish() override;
};

}  // namespace dm
