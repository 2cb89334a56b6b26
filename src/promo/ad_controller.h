// AdController: the hub-side advertisement adapter. Its per-network operations are empty and
// it subscribes to no network; its handlers log and keep the reward-request flags.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class AdController : public Component {
 public:
  static inline Ref<AdController> instance;

  // Settings none of the operations reads (the hub-side networks are not wired).
  std::string Net2AdUnitID, Net2RewardID, Net3GameID, Net1ID, placementId;
  bool IsRequestedNet2RewardBasedVideo = false;
  bool IsRewardVideoRequested = false;
  int RequestCount = 0;

  void RequestRewardBasedVideo();
  // Empty hooks: no network behind the hub-side adapter.
  void ShowInterstitial() {}
  void ShowRewardBasedVideo() {}
  void ShowNet3RewardedVideoAd() {}
  void LoadNet1Interstitial() {}
  void ShowNet1Interstitial() {}
  void ShowNet1RewardVideo() {}

  void HandleOnAdLoaded();
  void HandleOnAdOpened();
  void HandleOnAdLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdClickedEvent();
  void InterstitialAdClosedEvent();
  void InterstitialAdReadyEvent();
  void InterstitialAdOpenedEvent();
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();

  void Awake() override { instance = this; }
  void Start() override;
};

}  // namespace dm
