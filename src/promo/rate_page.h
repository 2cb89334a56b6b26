// RatePage: the rate pop-up with stars: four or five stars lead to the store page (and the
// rate coins), one to three to a thank-you. Either way the game counts as rated.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/text.h"
#include "promo/promo_page.h"

namespace dm {

class RatePage : public PromoPage {
 public:
  static inline Ref<RatePage> instance;
  using RateSuccessCheck = std::function<void()>;
  static constexpr const char* kStoreLink = "market://details?id=com.Quendil.Dustmark";

  Ref<GameObject> PopUp;
  std::vector<Ref<GameObject>> FillStars;  // first star first
  Ref<GameObject> RateBtn, ThankYouBtn;
  Ref<Text> Desc;

  // The rate buttons that are active hear of a rating; the id removes the callback again.
  static int AddRateSuccess(RateSuccessCheck callback);
  static void RemoveRateSuccess(int id);

  void Open();
  void StarClick(int StarCount);
  void ThankYouClick();
  void RateClick();

 protected:
  void Publish() override;

 private:
  static void RateSuccess();
  static inline std::vector<std::pair<int, RateSuccessCheck>> RateSuccessCallBack;
  static inline int nextCallbackId_ = 1;
};

}  // namespace dm
