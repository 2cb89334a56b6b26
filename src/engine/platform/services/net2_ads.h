// Advertising network 2 (banners, interstitials, rewarded ads), our own small version with
// the operations and notices the game uses. Loads take the simulated time and can be told to
// fail (AdSimulation); showing puts up the in-game overlay; notices arrive on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dm {

class Net2Ads {
 public:
  // Ads for children: no personalised requests. Kept for the record; our ads never are.
  static void SetTagForChildDirectedTreatment(bool on);
  static bool tagForChildDirectedTreatment();
  static void Initialize(const std::function<void()>& onComplete);
  static bool initialized();
};

// What an interstitial and a rewarded ad share: one load at a time, ended by the
// simulation, and the notices of the load, the opening and the close.
class Net2FullScreenAd : public std::enable_shared_from_this<Net2FullScreenAd> {
 public:
  explicit Net2FullScreenAd(std::string unitId) : unitId_(std::move(unitId)) {}
  virtual ~Net2FullScreenAd() = default;

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;

  void LoadAd();
  bool IsLoaded() const { return loaded_; }
  const std::string& unitId() const { return unitId_; }
  // The simulation ends a load here.
  void FinishLoad(bool failed);

 protected:
  // The overlay took the ad: it is used up until loaded again.
  void Opened();

 private:
  std::string unitId_;
  bool loading_ = false;
  bool loaded_ = false;
};

// One interstitial: load it, then show it once.
class Net2InterstitialAd : public Net2FullScreenAd {
 public:
  using Net2FullScreenAd::Net2FullScreenAd;
  static std::shared_ptr<Net2InterstitialAd> Create(std::string unitId);

  void Show();
};

// A rewarded ad: loaded again after every show.
class Net2RewardedAd : public Net2FullScreenAd {
 public:
  using Net2FullScreenAd::Net2FullScreenAd;
  static std::shared_ptr<Net2RewardedAd> Create(std::string unitId);

  std::function<void(const std::string&)> OnAdFailedToShow;
  std::function<void()> OnUserEarnedReward;

  void Show();
};

// A banner at a screen position; it shows once loaded, until hidden or destroyed.
class Net2BannerView : public std::enable_shared_from_this<Net2BannerView> {
 public:
  enum class Size { Banner, MediumRectangle };  // 320x50 and 300x250 units
  enum class Position { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

  Net2BannerView(std::string unitId, Size size, Position position)
      : unitId_(std::move(unitId)), size_(size), position_(position) {}
  static std::shared_ptr<Net2BannerView> Create(std::string unitId, Size size, Position position);

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const std::string&)> OnBannerAdLoadFailed;

  void LoadAd();
  // The simulation ends a load here.
  void FinishLoad(bool failed);
  void Hide();
  void Destroy();
  ~Net2BannerView();
  bool IsLoaded() const { return loaded_; }
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  Size size() const { return size_; }
  Position position() const { return position_; }
  const std::string& unitId() const { return unitId_; }

 private:
  std::string unitId_;
  Size size_;
  Position position_;
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  int overlayId_ = 0;  // the banner on screen, 0 for none
  bool destroyed_ = false;
};

}  // namespace dm
