// The promotion buttons' clicks.
#include "promo/button_handlers.h"

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"
#include "promo/rate_page.h"

namespace dm {
namespace {
// Connects the promotion buttons to the hub. Each handler adds a listener to the Button on its own
// object in Start, and an object without one is skipped. The hub is looked up at the time of the
// click, so a button may start before the hub exists; until then clicks do nothing. The rate
// button also follows RatePage's success notice to disable itself.
template <class F>
void OnOwnButton(Component* c, F&& f) {
  if (auto* b = c->gameObject()->GetComponent<Button>()) b->onClick.AddListener(std::forward<F>(f));
}
AdManager* Hub() { return AdManager::instance.Get(); }
}  // namespace

void RewardButtonHandler::Start() {
  // The listener holds a Ref and tests it, since the click may come after this component is gone.
  Ref<RewardButtonHandler> self = this;
  OnOwnButton(this, [self] {
    if (self) self->OnClick();
  });
}

void FBLikeHandler::OnClick() {
  if (Hub()) Hub()->FBLike(RewardCoins);
}
void FBShareHandler::OnClick() {
  if (Hub()) Hub()->FacebookShare(RewardCoins);
}
void TwitterFollowHandler::OnClick() {
  if (Hub()) Hub()->TwitterFollow(RewardCoins);
}
void InstagramFollowHandler::OnClick() {
  if (Hub()) Hub()->InstagramFollow(RewardCoins);
}
void YoutubeSubscribeHandler::OnClick() {
  if (Hub()) Hub()->YoutubeSubscribe(RewardCoins);
}

void ShowAchHandler::Start() {
  OnOwnButton(this, [] {
    if (Hub()) Hub()->ShowAchievements();
  });
}

void ShowLBHandler::Start() {
  OnOwnButton(this, [] {
    if (Hub()) Hub()->ShowLeaderBoards();
  });
}

void RateBtnHandler::Start() {
  OnOwnButton(this, [] {
    if (Hub()) Hub()->ShowRatePopUp();
  });
  // Covers a rating saved earlier; RateSuccess covers one given while the button is enabled.
  if (auto* b = gameObject()->GetComponent<Button>())
    b->SetInteractable(Prefs::GetString(PrefKeys::kIsRated, PrefKeys::kFlagFalse) != PrefKeys::kFlagTrue);
}

void RateBtnHandler::OnEnable() {
  Ref<RateBtnHandler> self = this;
  callbackId_ = RatePage::AddRateSuccess([self] {
    if (self) self->RateSuccess();
  });
}

// Pairs with OnEnable: the id kept there removes exactly this button's callback, so enabling it
// again doesn't register it twice.
void RateBtnHandler::OnDisable() {
  RatePage::RemoveRateSuccess(callbackId_);
  callbackId_ = 0;
}

void RateBtnHandler::RateSuccess() {
  if (auto* b = gameObject()->GetComponent<Button>()) b->SetInteractable(false);
}

}  // namespace dm
