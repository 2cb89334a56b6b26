// SocialBtnsController: one follow button at a time, cycling through the social networks
// not yet used; each pays its coins once.
#pragma once

#include <array>
#include <string_view>

#include "engine/ui/text.h"
#include "promo/promo_page.h"

namespace dm {

class SocialBtnsController : public PromoPage {
 public:
  static inline Ref<SocialBtnsController> instance;

  Ref<GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;  // in BtnType order
  Ref<Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
  int FBRewardCoins = 200, YoutubeRewardCoins = 200, TwitterRewardCoins = 200, InstagramRewardCoins = 200;
  int BtnType = 0;  // the network position, 0 to 3
  bool IsFoundPossibility = false;

  void Open();
  void GetBtnDisplay();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();

  void OnEnable() override;

 protected:
  void Publish() override;

 private:
  std::array<GameObject*, 4> Buttons() const;
  static const std::array<std::string_view, 4>& UsedKeys();
};

}  // namespace dm
