// The hub-side adapter's flags and log lines.
#include "promo/ad_controller.h"

#include "engine/core/log.h"
#include "promo/ad_manager.h"

namespace dm {

// Tracks reward-video requests with flags and logs advertisement events. RequestRewardBasedVideo
// raises a flag that turns further requests away until Start or HandleRewardBasedVideoClosed
// clears it. The closed handler also passes a result to AdManager, the one call that leaves this
// class apart from logging.
void AdController::Start() {
  IsRequestedNet2RewardBasedVideo = false;
  IsRewardVideoRequested = false;
}

// Loads nothing itself: it records that a request was made, and a second call while the flag is up
// just logs and returns.
void AdController::RequestRewardBasedVideo() {
  if (IsRequestedNet2RewardBasedVideo) {
    Log::Info("---------- RewardBasedVideo already loaded");
    return;
  }
  Log::Info("---------- RequestRewardBasedVideo Ad");
  IsRequestedNet2RewardBasedVideo = true;
}

// Ends with both request flags false, so a later RequestRewardBasedVideo is accepted again.
// Without an AdManager instance the report is skipped, but the flags are still reset.
void AdController::HandleRewardBasedVideoClosed() {
  Log::Info("HandleRewardBasedVideoClosed event received");
  // A closed video is always reported as not rewarded.
  if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(false);
  RequestCount = 0;
  RequestRewardBasedVideo();
  IsRequestedNet2RewardBasedVideo = false;
  IsRewardVideoRequested = false;
}

// Unlike HandleRewardBasedVideoClosed, this reports nothing to AdManager and leaves
// IsRequestedNet2RewardBasedVideo and RequestCount as they are.
void AdController::RewardedVideoAdClosedEvent() {
  Log::Info("----- Reward video Closed event");
  IsRewardVideoRequested = false;
}

// Availability is logged but not stored, so no later request depends on it.
void AdController::RewardedVideoAvailabilityChangedEvent(bool available) {
  Log::Info(Str("----- Reward video Availablity event available=", available ? "True" : "False"));
}

// The handlers from here on change no state, so they may arrive in any order or repeatedly without
// affecting the request flags.
void AdController::HandleOnAdLoaded() { Log::Info("HandleAdLoaded event received"); }
void AdController::HandleOnAdOpened() { Log::Info("HandleAdOpened event received"); }
void AdController::HandleOnAdLeftApplication() { Log::Info("HandleAdLeftApplication event received"); }
void AdController::HandleRewardBasedVideoLoaded() { Log::Info("HandleRewardBasedVideoLoaded event received"); }
void AdController::HandleRewardBasedVideoOpened() { Log::Info("HandleRewardBasedVideoOpened event received"); }
void AdController::HandleRewardBasedVideoStarted() { Log::Info("HandleRewardBasedVideoStarted event received"); }
void AdController::HandleRewardBasedVideoLeftApplication() {
  Log::Info("HandleRewardBasedVideoLeftApplication event received");
}
void AdController::InterstitialAdShowSucceededEvent() { Log::Info("-------Interstitial Ad Show Success Event"); }
void AdController::InterstitialAdClickedEvent() { Log::Info("-------Interstitial Ad Clicked Event"); }
void AdController::InterstitialAdClosedEvent() { Log::Info("-------Interstitial Ad Closed Event"); }
void AdController::InterstitialAdReadyEvent() { Log::Info("-------Interstitial Ad Ready Event"); }
void AdController::InterstitialAdOpenedEvent() { Log::Info("-------Interstitial Ad Opened Event"); }
void AdController::RewardedVideoAdOpenedEvent() { Log::Info("----- Reward video Opened event"); }
void AdController::RewardedVideoAdStartedEvent() { Log::Info("----- Reward video Started event"); }
void AdController::RewardedVideoAdEndedEvent() { Log::Info("----- Reward video Ended event"); }

}  // namespace dm
