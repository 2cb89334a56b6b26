// The social panel's walk over the networks not yet used.
#include "promo/social_btns_controller.h"

#include <algorithm>
#include <string>

#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"

namespace dm {
namespace {
// Shows one follow button at a time, for a network whose used flag is not set. Open writes the
// coin amounts, then GetBtnDisplay looks for a button from the position saved in prefs. A click
// passes the reward amount to the hub and searches again. The saved position has by then moved one
// on, so the search begins with the following network.
bool Used(std::string_view key) { return Prefs::GetString(key, PrefKeys::kFlagFalse) == PrefKeys::kFlagTrue; }
}  // namespace

void SocialBtnsController::Publish() {
  instance = this;
  Bind("FacebookBtnClick", [this] { FacebookBtnClick(); });
  Bind("YoutubeBtnClick", [this] { YoutubeBtnClick(); });
  Bind("TwitterBtnClick", [this] { TwitterBtnClick(); });
  Bind("InstagramBtnClick", [this] { InstagramBtnClick(); });
  Bind("Close", [this] { Close(); });
}

// The order must match Buttons() and BtnType, since GetBtnDisplay uses one index for both arrays.
const std::array<std::string_view, 4>& SocialBtnsController::UsedKeys() {
  static const std::array<std::string_view, 4> kKeys{PrefKeys::kFacebookUsed, PrefKeys::kYoutubeUsed,
                                                     PrefKeys::kTwitterUsed, PrefKeys::kInstagramUsed};
  return kKeys;
}

std::array<GameObject*, 4> SocialBtnsController::Buttons() const {
  return {FacebookBtn.Get(), YoutubeBtn.Get(), TwitterBtn.Get(), InstagramBtn.Get()};
}

// Activating the object by any route refreshes the panel, not just a call to Open.
void SocialBtnsController::OnEnable() { Open(); }

void SocialBtnsController::Open() {
  // Showing the panel runs OnEnable, which opens it: one walk per opening, not two.
  if (!gameObject()->activeSelf()) {
    Show();
    return;
  }
  if (FBCoinsTxt) FBCoinsTxt->SetText(std::to_string(FBRewardCoins));
  if (YoutubeCoinsTxt) YoutubeCoinsTxt->SetText(std::to_string(YoutubeRewardCoins));
  if (TwitterCoinsTxt) TwitterCoinsTxt->SetText(std::to_string(TwitterRewardCoins));
  if (InstagramCoinsTxt) InstagramCoinsTxt->SetText(std::to_string(InstagramRewardCoins));
  BtnType = Prefs::GetInt(PrefKeys::kScocialBtnType, 0);
  for (GameObject* b : Buttons()) {
    if (b) b->SetActive(false);
  }
  GetBtnDisplay();
}

void SocialBtnsController::GetBtnDisplay() {
  const auto buttons = Buttons();
  const auto& keys = UsedKeys();
  // Ends: each turn either shows a button or moves to the next position, and at least one
  // network is unused when the walk starts.
  while (true) {
    for (GameObject* b : buttons) {
      if (b) b->SetActive(false);
    }
    IsFoundPossibility = false;
    // With every network used, all buttons stay hidden and IsFoundPossibility stays false. Without
    // this exit the loop would never end.
    if (std::all_of(keys.begin(), keys.end(), Used)) return;
    BtnType = Prefs::GetInt(PrefKeys::kScocialBtnType, 0);
    // The range test comes first because the saved value can be 4, which would index past both
    // arrays.
    if (BtnType >= 0 && BtnType <= 3 && !Used(keys[BtnType])) {
      if (buttons[BtnType]) buttons[BtnType]->SetActive(true);
      IsFoundPossibility = true;
      // Saves the next position unwrapped: showing Instagram at 3 stores 4. The next search
      // rejects 4, steps to 5, wraps to 0 and goes on from Facebook.
      Prefs::SetInt(PrefKeys::kScocialBtnType, BtnType + 1);
      return;
    }
    ++BtnType;
    if (BtnType > 3) BtnType = 0;
    Prefs::SetInt(PrefKeys::kScocialBtnType, BtnType);
  }
}

void SocialBtnsController::FacebookBtnClick() {
  // Without a hub nothing is requested, yet the panel still moves to the next button.
  if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}

}  // namespace dm
