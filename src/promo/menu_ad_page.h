// MenuAdPage: the promoted game's picture, shown once on arrival at the menu; a click opens
// the game's link.
#pragma once

#include "engine/ui/image.h"
#include "promo/promo_page.h"

namespace dm {

class MenuAdPage : public PromoPage {
 public:
  static inline Ref<MenuAdPage> instance;

  Ref<Image> MenuAdImg;
  Ref<GameObject> CloseBtn;

  void Open();
  void showMenuAd();
  void MenuAdClick();
  void SetMenuAdTexture();

 protected:
  void Publish() override;
};

}  // namespace dm
