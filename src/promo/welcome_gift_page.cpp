// The welcome gift: claim pays the coins without a pop-up, then the hub moves on.
#include "promo/welcome_gift_page.h"

#include "promo/ad_manager.h"
#include "promo/callbacks_controller.h"

namespace dm {

void WelcomeGiftPage::Publish() {
  instance = this;
  Bind("claimBtnClick", [this] { claimBtnClick(); });
}

void WelcomeGiftPage::Open() {
  Show();
  PopInPanel(PopUp.Get());
}

void WelcomeGiftPage::claimBtnClick() {
  // One claim only, even if a second press arrives before the page has gone.
  if (ClaimBtn && !ClaimBtn->interactable()) return;
  CallbacksController::myAdder(kGiftCoins);
  if (ClaimBtn) ClaimBtn->SetInteractable(false);
  Close();
}

void WelcomeGiftPage::Close() {
  PromoPage::Close();
  if (AdManager::instance) AdManager::instance->LoadFirstScene();
}

}  // namespace dm
