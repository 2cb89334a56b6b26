// WelcomeGiftPage: the first run's gift of 1000 coins; closing it moves the first scene on.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "promo/promo_page.h"

namespace dm {

class WelcomeGiftPage : public PromoPage {
 public:
  static inline Ref<WelcomeGiftPage> instance;
  static constexpr int kGiftCoins = 1000;

  Ref<GameObject> PopUp;
  Ref<Button> ClaimBtn;
  Ref<Text> Desc;

  void Open();
  void claimBtnClick();
  void Close() override;

 protected:
  void Publish() override;
};

}  // namespace dm
