// Stars, the thank-you and the store link of the rate pop-up.
#include "promo/rate_page.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"

namespace dm {
namespace {
// Runs the rate pop-up: Open resets it, StarClick fills stars and picks one of two buttons, and
// either button stores the rated flag, tells the registered listeners and closes the page.
// Listeners are static, shared by all pages.
void SetShown(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void RatePage::Publish() {
  instance = this;
  Bind("ThankYouClick", [this] { ThankYouClick(); });
  Bind("RateClick", [this] { RateClick(); });
  Bind("Close", [this] { Close(); });
  // Captures i by value, so each star's handler keeps its own number, 1 to 5.
  for (int i = 1; i <= 5; ++i) Bind(Str("StarClick", i), [this, i] { StarClick(i); });
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// callback.
int RatePage::AddRateSuccess(RateSuccessCheck callback) {
  const int id = nextCallbackId_++;
  RateSuccessCallBack.emplace_back(id, std::move(callback));
  return id;
}

void RatePage::RemoveRateSuccess(int id) {
  std::erase_if(RateSuccessCallBack, [id](const auto& entry) { return entry.first == id; });
}

void RatePage::RateSuccess() {
  // A copy: a callback may remove itself (its button's object goes inactive).
  auto callbacks = RateSuccessCallBack;
  for (auto& [id, callback] : callbacks) callback();
}

void RatePage::Open() {
  Show();
  for (auto& star : FillStars) SetShown(star, false);
  SetShown(ThankYouBtn, false);
  SetShown(RateBtn, false);
  // An empty description from the hub leaves the label's existing text.
  if (AdManager::instance && !AdManager::instance->RateDesc.empty() && Desc) Desc->SetText(AdManager::instance->RateDesc);
  PopInPanel(PopUp.Get());
}

void RatePage::StarClick(int StarCount) {
  SetShown(RateBtn, false);
  SetShown(ThankYouBtn, false);
  for (int i = 0; i < StarCount && i < static_cast<int>(FillStars.size()); ++i) SetShown(FillStars[i], true);
  // Three stars show the thank-you button; four show the rate button, which leads to the store.
  SetShown(StarCount > 3 ? RateBtn : ThankYouBtn, true);
}

void RatePage::ThankYouClick() {
  Prefs::SetString(PrefKeys::kIsRated, PrefKeys::kFlagTrue);
  RateSuccess();
  Close();
}

void RatePage::RateClick() {
  Prefs::SetString(PrefKeys::kIsRated, PrefKeys::kFlagTrue);
  Application::OpenURL(kStoreLink);
  // A reward below 1 turns the payment off.
  if (AdManager::instance && AdManager::instance->RateCoins >= 1)
    AdManager::instance->AddCoinsWithDelay(2, AdManager::instance->RateCoins, AdManager::RewardDescType::Rating);
  RateSuccess();
  Close();
}

}  // namespace dm
