// admanager: the advertisement adapter over the two networks: interstitials and rewarded
// videos with their priority and fall-back rules, the banners and the box banner, and the
// reward of a watched video, routed once to the menu (coins) or the race (full nitro).
// One for the whole run; a second one destroys itself.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/services/net2_ads.h"
#include "engine/platform/services/net3_ads.h"

namespace dm {

class admanager : public Component, public Net3Listener {
 public:
  enum class BannerBoxPos { bottomleft = 0, bottomRight = 1, TopLeft = 2, TopRight = 3, Center = 4, Top = 5, Bottom = 6,
                            CenterLeft = 7, CenterRight = 8 };

  static inline Ref<admanager> instance;

  // Priorities: interstitials test network 2's flag first, rewarded videos network 3's.
  bool Net2PriorityInter = true;
  bool Net3PriorityInter = false;
  bool Net2PriorityRewarded = false;
  bool Net3PriorityRewarded = true;
  // Unit, game and placement ids: the settings "ads_*" over these test values.
  std::array<std::string, 5> bannerAdIds;  // bannerAdId1 to bannerAdId5
  std::string InterstitialAdID, rewarded_Ad_ID, Net3AdId;
  std::string androidInterstialAdID, androidRewardedAdID;
  std::string adIdInter, adIdReward;  // in use, copied from the two above at creation
  bool net3TestMode = true;
  bool net3Rewarded = false;
  bool Net3RewardedReady = false;
  bool Net3InterReady = false;
  BannerBoxPos boxbannerpos = BannerBoxPos::Bottom;

  std::shared_ptr<Net2InterstitialAd> interstitial;
  std::shared_ptr<Net2RewardedAd> rewardedAd;

  admanager();

  // ---- shows ----
  void ShowGenericVideoAd();
  // I: 0 menu reward (coins), 1 race reward (full nitro).
  void ShowRewardedVideAdGeneric(int i);
  void RequestInterstital();
  void RequestRewardVideo();
  void ShowNet2InterstitialAd();
  void ShowNet3Interstitial();
  void ShowNet2Rewarded();
  void ShowNet3RewardedVideo();
  void OnRewardedFinished();

  // ---- banners (admanager_banners.cpp) ----
  void reqBannerAdBottomLeft();
  void reqBannerAdBottomRight();
  void reqBannerAdBottomCentre();
  void reqBannerAdTopCentre();
  void reqBannerAdTopLeft();
  void reqBannerAdTopRight();
  void ReqBannerAdBox();
  void hideBannerBottomLeft();
  void hideBannerBottomRight();
  void hideBannerBottomCentre();
  void hideBannerTopCentre();
  void hideBannerTopLeft();
  void hideBannerTopRight();
  void HideBannerAdBox();
  void ShowBoxBanner(int i);
  void ShowNet3BannerAd();
  // The banner at a slot (BottomLeft .. Box), or null: what is on screen.
  enum class BannerSlot { BottomLeft, BottomRight, BottomCentre, TopCentre, TopLeft, TopRight, Box, Count };
  const std::shared_ptr<Net2BannerView>& banner(BannerSlot slot) const { return banners_[static_cast<int>(slot)]; }

  // ---- network 3 notices ----
  void OnInitializationComplete() override;
  void OnInitializationFailed(InitializationError error, const std::string& message) override;
  void OnNet3AdLoaded(const std::string& placement) override;
  void OnNet3FailedToLoad(const std::string& placement, LoadError error, const std::string& message) override;
  void OnNet3ShowFailure(const std::string& placement, ShowError error, const std::string& message) override;
  void OnNet3ShowStart(const std::string& placement) override;
  void OnNet3ShowClick(const std::string& placement) override;
  void OnNet3ShowComplete(const std::string& placement, CompletionState state) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AttachRewardedHandlers();
  void RequestBanner(BannerSlot slot, const std::string& unitId, Net2BannerView::Size size,
                     Net2BannerView::Position position);
  void HideBanner(BannerSlot slot);
  Routine WaitForNet3Banner();

  std::array<std::shared_ptr<Net2BannerView>, static_cast<int>(BannerSlot::Count)> banners_;
  bool duplicate_ = false;
};

}  // namespace dm
