// The reward pop-up's texts, entrance and watch-again offer.
#include "promo/coins_added_pop_up.h"

#include "engine/core/log.h"
#include "promo/callbacks_controller.h"
#include "promo/pop_in.h"

namespace dm {

// Fills and shows the reward pop-up, and offers a further video for more coins. Publish registers
// the page and its two buttons. Open shows the object first, then sets the texts and starts the
// panel and close button animations. WatchVideoClick passes the hub a callback, so payment waits
// for the video's answer.
void CoinsAddedPopUp::Publish() {
  instance = this;
  Bind("Close", [this] { Close(); });
  Bind("WatchVideoClick", [this] { WatchVideoClick(); });
}

void CoinsAddedPopUp::Open(int Coins, AdManager::RewardDescType rewardType) {
  Show();
  if (Desc) {
    switch (rewardType) {
      case AdManager::RewardDescType::WatchVideo: Desc->SetText("Thank you for Watching!"); break;
      case AdManager::RewardDescType::Sharing: Desc->SetText("Thank you for Sharing!"); break;
      case AdManager::RewardDescType::Rating: Desc->SetText("Thank you for Rating!"); break;
      // Clears the line, unlike the default case, which leaves the earlier text standing.
      case AdManager::RewardDescType::Notification: Desc->SetText(""); break;
      default: break;  // the welcome gift and others keep the text there is
    }
  }
  if (RewardDesc) RewardDesc->SetText(Str("Your reward ", Coins, " Coins"));
  PopInPanel(PopUp.Get());
  PopIn::GrowIn(CloseBtn.Get(), 0.5f);
}

void CoinsAddedPopUp::WatchVideoClick() {
  if (!AdManager::instance) return;
  Ref<CoinsAddedPopUp> self = this;
  AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
    // The answer comes later, so the hub is checked again here and the page before it is closed;
    // an unrewarded video pays nothing.
    if (!rewarded || !AdManager::instance) return;
    AdManager& hub = *AdManager::instance;
    CallbacksController::AddCoins(1000, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
    hub.ShowToast(Str(hub.RewardToWatchAnotherVideo, " coins added successfully"));
    if (self) self->Close();
    hub.ShowToast(Str(hub.RewardToWatchAnotherVideo, " Coins added successfully"));
  });
}

}  // namespace dm
