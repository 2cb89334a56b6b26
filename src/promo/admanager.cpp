// The adapter's creation, network start-up, shows with their fall-backs, network notices
// and the reward of a watched video.
#include "promo/admanager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "race/race_display.h"

namespace dm {
namespace {
// Test ids of the simulated networks: a fixed prefix, a 16-digit publisher, a 10-digit unit.
constexpr const char* kTestUnit = "net2-pub-0000000000000000/0000000000";
}  // namespace

// Each id comes from the settings, with a test value for a missing key. The banner keys count from
// 1 and the array from 0, so ads_banner_id1 fills bannerAdIds[0]. The ids must be known by Awake,
// which creates the rewarded ad and copies the network 3 placements from them.
admanager::admanager() {
  for (int i = 0; i < 5; ++i) bannerAdIds[i] = Settings::GetString(Str("ads_banner_id", i + 1), kTestUnit);
  InterstitialAdID = Settings::GetString("ads_interstitial_id", kTestUnit);
  rewarded_Ad_ID = Settings::GetString("ads_rewarded_id", kTestUnit);
  Net3AdId = Settings::GetString("ads_net3_game_id", "1234567");
  androidInterstialAdID = Settings::GetString("ads_net3_interstitial_placement", "Interstitial_Android");
  androidRewardedAdID = Settings::GetString("ads_net3_rewarded_placement", "Rewarded_Android");
}

// The first instance registers itself and survives scene changes. A later one returns before its
// rewarded ad is created, so its rewardedAd stays null.
void admanager::Awake() {
  if (instance && instance.Get() != this) {
    // Start tests this flag; without it a second copy could initialize the networks again and call
    // LoadAd on a null rewardedAd.
    duplicate_ = true;
    Destroy(gameObject());
    return;
  }
  adIdInter = androidInterstialAdID;
  adIdReward = androidRewardedAdID;
  instance = this;
  DontDestroyOnLoad(gameObject());
  rewardedAd = Net2RewardedAd::Create(rewarded_Ad_ID);
  AttachRewardedHandlers();
  // Makes the two shows callable by name. A call by name carries no argument, so the rewarded one
  // is fixed to 0, the menu reward.
  Bind("ShowGenericVideoAd", [this] { ShowGenericVideoAd(); });
  Bind("ShowRewardedVideAdGeneric", [this] { ShowRewardedVideAdGeneric(0); });
}

void admanager::Start() {
  if (duplicate_) return;
  Net2Ads::SetTagForChildDirectedTreatment(true);
  Net2Ads::Initialize([] {});
  // Only the formats are set here; network 3's placements are loaded once OnInitializationComplete
  // arrives.
  Net3Ads::SetPlacementFormat(adIdInter, Net3Ads::Format::Interstitial);
  Net3Ads::SetPlacementFormat(adIdReward, Net3Ads::Format::RewardedVideo);
  Net3Ads::Initialize(Net3AdId, net3TestMode, this);
  RequestInterstital();
  RequestRewardVideo();
}

// The instance test matters for a duplicate: its destruction must not reset the network that the
// surviving adapter still listens to.
void admanager::OnDestroy() {
  // The network must not call a listener that is gone.
  if (instance.Get() == this) Net3Ads::Reset();
}

void admanager::AttachRewardedHandlers() {
  rewardedAd->OnAdLoaded = [] { Log::Info("Video Loaded"); };
  rewardedAd->OnAdFailedToLoad = [](const std::string&) { Log::Info("Video not loaded"); };
  rewardedAd->OnAdOpening = [] { Log::Info("Video Loading"); };
  rewardedAd->OnAdFailedToShow = [](const std::string&) { Log::Info("Video Loading failed"); };
  // Closing a video loads the next one into the same object, so these handlers are attached only
  // once.
  rewardedAd->OnAdClosed = [this] {
    Log::Info("Video Closed");
    RequestRewardVideo();
  };
  // The reward hangs on this notice and not on the closing one, so a video closed early pays
  // nothing.
  rewardedAd->OnUserEarnedReward = [this] {
    Log::Info("------ Network 2 user earned the reward");
    OnRewardedFinished();
  };
}

// Each request builds a new ad object and replaces the previous one, unlike the rewarded ad, which
// is reused. The handlers are set before LoadAd so that no notice is missed, and closing the ad
// requests its successor.
void admanager::RequestInterstital() {
  interstitial = Net2InterstitialAd::Create(InterstitialAdID);
  interstitial->OnAdLoaded = [] { Log::Info("Ad Loaded"); };
  interstitial->OnAdFailedToLoad = [](const std::string&) { Log::Info("couldn`t load ad"); };
  interstitial->OnAdOpening = [] { Log::Info("HandleAdOpened event received"); };
  interstitial->OnAdClosed = [this] {
    Log::Info("Ad Closed");
    RequestInterstital();
  };
  interstitial->LoadAd();
}

void admanager::RequestRewardVideo() { rewardedAd->LoadAd(); }

// Shows from the preferred network when it is ready, otherwise tries the other one and reloads the
// preferred one for next time. Net3PriorityInter counts only while Net2PriorityInter is false;
// with both false nothing is shown.
void admanager::ShowGenericVideoAd() {
  if (Net2PriorityInter) {
    if (interstitial && interstitial->IsLoaded()) {
      ShowNet2InterstitialAd();
    } else {
      ShowNet3Interstitial();
      RequestInterstital();
    }
  } else if (Net3PriorityInter) {
    if (Net3InterReady) {
      ShowNet3Interstitial();
    } else {
      ShowNet2InterstitialAd();
      Net3Ads::Load(adIdInter);
    }
  }
}

void admanager::ShowNet2InterstitialAd() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
  } else {
    // Only starts a load: this call shows nothing, and a later call can show the ad once it has
    // arrived.
    RequestInterstital();
  }
}

void admanager::ShowNet3Interstitial() {
  Log::Error("ShowNet3Interstitial");
  if (Net3InterReady) {
    // Network 3 reports both kinds of ad through the same listener. Clearing the flag keeps a
    // completed interstitial from paying a reward.
    net3Rewarded = false;
    Net3Ads::Show(adIdInter);
  } else {
    Net3Ads::Load(adIdInter);
    Log::Info("Interstitial ad not ready at the moment! Please try again later!");
  }
}

// Works like ShowGenericVideoAd, but tests network 3's flag first. With the default flags and
// network 3 not ready, network 2's video is tried and network 3 starts loading again.
void admanager::ShowRewardedVideAdGeneric(int i) {
  // The reward notice arrives later and carries no target, so the choice is kept in the prefs
  // until OnRewardedFinished reads it: 1 leads to RaceDisplay, 0 to MenuManager.
  Prefs::SetInt(PrefKeys::kReward, i);
  if (Net3PriorityRewarded) {
    if (Net3RewardedReady) {
      ShowNet3RewardedVideo();
    } else {
      ShowNet2Rewarded();
      Net3Ads::Load(adIdReward);
    }
  } else if (Net2PriorityRewarded) {
    if (rewardedAd->IsLoaded()) {
      ShowNet2Rewarded();
    } else {
      ShowNet3RewardedVideo();
      RequestRewardVideo();
    }
  }
}

void admanager::ShowNet3RewardedVideo() {
  Log::Error("ShowNet3RewardedVideo");
  if (Net3RewardedReady) {
    net3Rewarded = true;
    Net3Ads::Show(adIdReward);
  } else {
    Net3Ads::Load(adIdReward);
    Log::Info("Rewarded video is not ready at the moment! Please try again later!");
  }
}

void admanager::ShowNet2Rewarded() {
  Log::Error("ShowNet3RewardedVideo");
  if (rewardedAd->IsLoaded()) {
    rewardedAd->Show();
  } else {
    RequestRewardVideo();
    Log::Info("Rewarded Video ad not loaded");
  }
}

// Meeting point of both networks: network 2's earned-reward handler and network 3's completed show
// both end here.
void admanager::OnRewardedFinished() {
  // A time scale of 0 means the game is stopped; it has to run again before the reward is handed
  // over.
  if (Time::timeScale() == 0) Time::SetTimeScale(1);
  const int reward = Prefs::GetInt(PrefKeys::kReward, 0);
  if (reward == 0 && MenuManager::mee) {
    MenuManager::mee->GiveReward();
  } else if (reward == 1 && RaceDisplay::instance) {
    RaceDisplay::instance->GiveReward();
  }
  // Back to the default, so a race reward doesn't carry over to the next video.
  Prefs::SetInt(PrefKeys::kReward, 0);
}

// ---- network 3 notices ----

void admanager::OnInitializationComplete() {
  Log::Info("Network 3 initialization complete.");
  Net3Ads::Load(adIdInter);
  Net3Ads::Load(adIdReward);
}

void admanager::OnInitializationFailed(InitializationError error, const std::string& message) {
  Log::Info(Str("Network 3 initialization failed: ", Name(error), " - ", message));
}

// These two flags are what the show methods test before using network 3. They are set by this
// notice, not by the call to Load.
void admanager::OnNet3AdLoaded(const std::string& placement) {
  Log::Info(Str("Ad Loaded: ", placement));
  if (placement == adIdReward) {
    Net3RewardedReady = true;
  } else if (placement == adIdInter) {
    Net3InterReady = true;
  }
}

// Clearing the flag sends the next show to its fall-back. Nothing is retried here; the show
// methods load again when they find the flag false.
void admanager::OnNet3FailedToLoad(const std::string& placement, LoadError error, const std::string& message) {
  Log::Info(Str("Error loading Ad Unit ", placement, ": ", Name(error), " - ", message));
  if (placement == adIdReward) {
    Net3RewardedReady = false;
  } else if (placement == adIdInter) {
    Net3InterReady = false;
  }
}

void admanager::OnNet3ShowFailure(const std::string& placement, ShowError error, const std::string& message) {
  Log::Info(Str("Error showing Ad Unit ", placement, ": ", Name(error), " - ", message));
}

void admanager::OnNet3ShowStart(const std::string& placement) { Log::Info(Str("Ad show started: ", placement)); }

void admanager::OnNet3ShowClick(const std::string& placement) { Log::Info(Str("Ad clicked: ", placement)); }

void admanager::OnNet3ShowComplete(const std::string& placement, CompletionState state) {
  switch (state) {
    case CompletionState::Skipped:
      Log::Info("The " + placement + " did not finish due to skip.");
      break;
    case CompletionState::Unknown:
      Log::Info("The " + placement + " did not finish due to an Unknown error.");
      break;
    case CompletionState::Completed:
      // Set only by ShowNet3RewardedVideo. It is cleared before paying, so one show gives one
      // reward; skipped and unknown endings never reach this point.
      if (net3Rewarded) {
        Log::Info(Str("------ Network 3 reward for ", placement));
        net3Rewarded = false;
        OnRewardedFinished();
      }
      break;
  }
  // However the show ended, the ad is used up: its ready flag drops until the reload started here
  // reports back through OnNet3AdLoaded.
  if (placement == adIdInter) {
    Net3InterReady = false;
    Log::Info(Str("Reloading ", placement));
    Net3Ads::Load(adIdInter);
  } else if (placement == adIdReward) {
    Net3RewardedReady = false;
    Log::Info(Str("Reloading ", placement));
    Net3Ads::Load(adIdReward);
  }
}

}  // namespace dm
