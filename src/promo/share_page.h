// SharePage: the share pop-up; sharing hands the link to the share flow and pays the share coins.
#pragma once

#include "engine/ui/text.h"
#include "promo/promo_page.h"

namespace dm {

class SharePage : public PromoPage {
 public:
  static inline Ref<SharePage> instance;

  Ref<GameObject> PopUp;
  Ref<GameObject> CloseBtn;
  Ref<Text> Desc;

  void Open();
  void ShareClick();

 protected:
  void Publish() override;
};

}  // namespace dm
