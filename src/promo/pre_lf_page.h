// PreLFPage: the before-level-failed page of the promotion framework's demonstration pages:
// it reports its page event, offers to continue, and hides on either of its buttons.
#pragma once

#include "engine/ui/text.h"
#include "promo/promo_page.h"

namespace dm {

class PreLFPage : public PromoPage {
 public:
  static inline Ref<PreLFPage> instance;
  static constexpr const char* kContinueText = "Click To Continue To Resume.";

  Ref<GameObject> PopUp;
  Ref<Text> Desc;
  Ref<GameObject> ContinueBtn;

  void Open();
  void ContinueClick();
  void WatchVideoClick();
  void Close() override;

 protected:
  void Publish() override;
};

}  // namespace dm
