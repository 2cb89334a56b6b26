// AdOverlay: the full-screen in-game advertisement the simulated networks show: an
// interstitial whose close button appears after a few seconds, and a rewarded video with a
// countdown that can be watched to the end or skipped. It runs on real time, above every
// page, and survives scene loads. Built on first use.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class Button;
class Image;
class Text;

class AdOverlay : public Component {
 public:
  enum class Format { Interstitial, RewardedVideo };
  // How a shown advertisement ended: closed (interstitial), watched to the end, or skipped.
  enum class Outcome { Closed, Completed, Skipped };

  static inline Ref<AdOverlay> instance;
  // The overlay, built on its own persistent canvas the first time.
  static AdOverlay& Get();

  // Shows an advertisement of NETWORK (a label) in FORMAT; ON_END runs once when it goes.
  // False (and nothing shown) while another one is showing.
  bool Show(Format format, const std::string& network, std::function<void(Outcome)> onEnd);
  bool showing() const { return showing_; }
  Format format() const { return format_; }

  // Banners: a strip (or a medium rectangle) at a screen position, below the full-screen
  // advertisements; the id removes it again.
  enum class BannerSize { Banner, MediumRectangle };
  enum class BannerPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
  int ShowBanner(BannerSize size, BannerPlace place, const std::string& network);
  void HideBanner(int id);
  int bannerCount() const;

  // The player's buttons (also bound by name for scenarios).
  void CloseAd();
  void SkipVideo();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void End(Outcome outcome);

  Ref<GameObject> root_, banners_;
  std::vector<std::pair<int, Ref<GameObject>>> bannerObjects_;
  int nextBanner_ = 1;
  Ref<GameObject> closeButton_, skipButton_;
  Ref<Image> picture_, progress_;
  Ref<Text> title_, tagline_, countdown_, badge_;
  bool showing_ = false;
  Format format_ = Format::Interstitial;
  float elapsed_ = 0;
  float length_ = 0;
  bool watched_ = false;
  int creative_ = 0;
  std::function<void(Outcome)> onEnd_;
};

}  // namespace dm
