// The share pop-up's entrance and its share action.
#include "promo/share_page.h"

#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"
#include "promo/pop_in.h"

namespace dm {

// Opens the share pop-up and handles its share button. ShareClick stores the shared flag, calls
// the hub's share flow, requests the coins and closes the page.
void SharePage::Publish() {
  instance = this;
  Bind("ShareClick", [this] { ShareClick(); });
  Bind("Close", [this] { Close(); });
}

void SharePage::Open() {
  Show();
  if (AdManager::instance && !AdManager::instance->ShareDesc.empty() && Desc) Desc->SetText(AdManager::instance->ShareDesc);
  PopInPanel(PopUp.Get());
  PopIn::GrowIn(CloseBtn.Get(), 0.5f);
}

void SharePage::ShareClick() {
  Prefs::SetString(PrefKeys::kIsFBShared, PrefKeys::kFlagTrue);
  if (AdManager::instance) {
    AdManager& hub = *AdManager::instance;
    hub.FacebookShare(0);
    // The coins are requested without waiting for a share result; a ShareCoins below 1 requests
    // none.
    if (hub.ShareCoins >= 1) hub.AddCoinsWithDelay(2, hub.ShareCoins, AdManager::RewardDescType::Sharing);
  }
  Close();
}

}  // namespace dm
