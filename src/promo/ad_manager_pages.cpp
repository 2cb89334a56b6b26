// The hub's page events: which interstitial and pop-up each page schedules, the two network
// rotations and the interval between interstitials.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_controller.h"
#include "promo/ad_manager.h"
#include "promo/play_services_controller.h"

namespace dm {
namespace {
// Decides when the game asks for ads and pop-ups, and which network serves the next interstitial.
// RunActions is the entry point for a page change: it requests ads ahead of time on some pages and
// schedules ShowAd after a delay on others. Two rotation lists hold network numbers, with 0 for an
// unused place, and an index into each marks whose turn it is. SetInitialAdIndex must run after
// the lists are filled, since ShowAd does nothing while its index is -1. LastAdShownTime plus
// AdDelay spaces the interstitials, for both loading and showing.
bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }
}  // namespace

// Positions outside the list read as 0, the value of an unused place, so callers can pass an index
// of -1 or look into an empty list without a check.
int AdManager::EntryAt(const std::vector<int>& list, int position) {
  return position >= 0 && position < static_cast<int>(list.size()) ? list[position] : 0;
}

// Moves to the next non-zero entry, wrapping at the end, in at most three steps when count starts
// at 0. With {1, 0, 2} and index 0, it steps over position 1 and stops at 2 with count 2; the next
// call wraps to 0.
void AdManager::AdvanceRotation(int& index, int& count, const std::vector<int>& list) {
  // An empty list has no position to move to; the index stays where it is.
  if (list.empty()) return;
  do {
    ++count;
    ++index;
    if (index >= static_cast<int>(list.size())) index = 0;
    if (list[index] != 0) return;
  } while (count < 3);
}

void AdManager::SetInitialAdIndex() {
  // Starting one before the list makes the first advance land on position 0. With an empty list
  // the index remains -1, which the show methods read as no ads.
  AdIndexAtRAdsList = -1;
  AdIndexAtVideoRAdsList = -1;
  RotationAdCheckCount = 0;
  AdvanceRotation(AdIndexAtRAdsList, RotationAdCheckCount, RotationAdsList);
  RotationVideoAdCheckCount = 0;
  AdvanceRotation(AdIndexAtVideoRAdsList, RotationVideoAdCheckCount, RotationVideoAdsList);
}

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
  Log::Info(Str("----- RunActions pageType=", PageTypeName(CurrentPage)));
  // A slot is on when it holds its own number plus one: slot 3 is on when AdInPages[3] is 4, and
  // any other value turns it off.
  auto slotOn = [this](int slot) { return AdInPages[slot] == slot + 1; };
  switch (CurrentPage) {
    case PageType::Menu:
      if (PlayServicesController::instance) PlayServicesController::instance->CheckAutoSignIn();
      if (AdController::instance) AdController::instance->RequestRewardBasedVideo();
      if (slotOn(1) || slotOn(2)) RequestAd();
      RequestRewardVideo();
      break;
    case PageType::LvlSelection:
      if (AdController::instance) AdController::instance->RequestRewardBasedVideo();
      if (slotOn(1)) Invoke("ShowAd", LsAdDelay);
      break;
    case PageType::Upgrade:
      if (AdController::instance) AdController::instance->RequestRewardBasedVideo();
      if (slotOn(2)) Invoke("ShowAd", LsAdDelay);
      break;
    case PageType::InGame:
      if (slotOn(3) || slotOn(4) || slotOn(5)) RequestAd();
      break;
    case PageType::LC:
      // The pop-up and the interstitial are scheduled independently: the result is ignored here,
      // so both can follow the same level.
      CheckAndDisplayPopUp(LvlNo);
      if (slotOn(3)) Invoke("ShowAd", LcAdDelay);
      if (PlayServicesController::instance) PlayServicesController::instance->Check_UnlockAchievement(LvlNo);
      if (score >= 1) SubmitScore(score);
      break;
    case PageType::LF:
      if (slotOn(5)) Invoke("ShowAd", LfAdDelay);
      break;
    case PageType::PreLF:
      if (slotOn(4)) Invoke("ShowAd", PreLfAdDelay);
      break;
  }
}

// Schedules at most one pop-up, rating before sharing. If a level is in both lists, the player
// gets the rating page until kIsRated is set, and the sharing page after that. A flag that was
// never saved counts as not done.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  const bool online = isWifi_OR_Data_Availble();
  if (online && Contains(RatingPopInLevels, LvlNo) &&
      Prefs::GetString(PrefKeys::kIsRated, PrefKeys::kFlagFalse) == PrefKeys::kFlagFalse) {
    Invoke("ShowRatePopUp", PopUpDelayTime);
    return true;
  }
  if (online && Contains(SharingPopInLevels, LvlNo) &&
      Prefs::GetString(PrefKeys::kIsFBShared, PrefKeys::kFlagFalse) == PrefKeys::kFlagFalse) {
    Invoke("ShowSharePopUp", PopUpDelayTime);
    return true;
  }
  return false;
}

void AdManager::RequestAd() {
  Log::Info("-------Gameconcontroller RequestAd");
  if (!isWifi_OR_Data_Availble()) return;
  // Drops a request that is still waiting, so repeated page changes don't pile up loads.
  CancelInvoke("RequestAdWithDelay");
  const double due = static_cast<double>(LastAdShownTime) + AdDelay;
  const double now = Time::timeAsDouble();
  if (now < due) {
    // Waits half of the remaining time, so that the load starts before the ad is due. With the
    // last ad at 100, AdDelay 60 and now 120, the ad is due at 160 and the load runs at 140.
    Invoke("RequestAdWithDelay", static_cast<float>((due - now) * 0.5));
    return;
  }
  RequestAdWithDelay();
}

void AdManager::RequestAdWithDelay() {
  // Loads only when network 1 has the current turn; an index of -1 reads as 0 and loads nothing.
  if (EntryAt(RotationAdsList, 0) != 0 && EntryAt(RotationAdsList, AdIndexAtRAdsList) == 1 && AdController::instance)
    AdController::instance->LoadNet1Interstitial();
}

void AdManager::RequestRewardVideo() {
  if (EntryAt(RotationVideoAdsList, 1) != 0 && AdController::instance)
    AdController::instance->RequestRewardBasedVideo();
}

void AdManager::ShowAd() {
  const double now = Time::timeAsDouble();
  const double due = static_cast<double>(LastAdShownTime) + AdDelay;
  const int entry = EntryAt(RotationAdsList, AdIndexAtRAdsList);
  Log::Info(Str("------------ Show Ad ----------- AdIndexAtRAdsList=", AdIndexAtRAdsList));
  Log::Info(Str("ShowAd time=", now, "ReqTime To AdDisplay=", due, ":::Adindex=", AdIndexAtRAdsList,
                ":::AdType=", entry, ":::count=", RotationAdsList.size()));
  // The interval is tested again here because the call was scheduled earlier and another ad may
  // have been shown since.
  if (AdIndexAtRAdsList >= 0 && !RotationAdsList.empty() && now >= due) {
    switch (entry) {
      case 1:
        Log::Info("------------ Show Ad on network 1");
        if (AdController::instance) AdController::instance->ShowNet1Interstitial();
        break;
      case 2:
        Log::Info("------------ Show Ad on network 2");
        if (AdController::instance) AdController::instance->ShowInterstitial();
        break;
      case 3:
        Log::Info("------------ Show Ad on network 3");
        break;
      default:
        Log::Error("----------- Ads Not Activated");
        break;
    }
    // The new interval starts now and the turn passes to the next network. The count is reset
    // first because AdvanceRotation stops once it reaches three.
    LastAdShownTime = static_cast<float>(now);
    RotationAdCheckCount = 0;
    AdvanceRotation(AdIndexAtRAdsList, RotationAdCheckCount, RotationAdsList);
  } else {
    Log::Error("------- Wait for addelay or Ads Not Activated");
  }
}

}  // namespace dm
