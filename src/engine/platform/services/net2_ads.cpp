// Network 2's simulated loads and shows.
#include "engine/platform/services/net2_ads.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/services/ad_overlay.h"
#include "engine/platform/services/ad_simulation.h"

namespace dm {
namespace {
// The network's switches belong to the running engine: a new run starts uninitialised.
struct Net2State final : EngineSystem {
  bool childDirected = false;
  bool initialized = false;
};
Net2State& S() { return Engine::Get().System<Net2State>(); }

constexpr const char* kNoFill = "No fill (the network had no advertisement to give)";

// Calls HANDLER only if one was set, so the game may leave out any notice it does not need.
template <class F, class... Args>
void Notify(const F& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

// Ends the load of AD after the simulated time, as the settings say (loaded or failed).
template <class Ad>
void FinishLoadLater(const std::shared_ptr<Ad>& ad) {
  AdSimulation& sim = AdSimulation::Get();
  // The pending event holds a weak pointer, so it does not keep the ad alive: if the game drops
  // the ad during the load, the event finds nothing and no notice is sent.
  std::weak_ptr<Ad> weak = ad;
  // The outcome is fixed when the load starts. Changing failNet2 while a load is under way affects
  // the next load, not this one.
  const bool fail = sim.settings().failNet2;
  sim.After(sim.settings().loadSeconds, [weak, fail] {
    if (auto a = weak.lock()) a->FinishLoad(fail);
  });
}
}  // namespace

void Net2Ads::SetTagForChildDirectedTreatment(bool on) { S().childDirected = on; }
bool Net2Ads::tagForChildDirectedTreatment() { return S().childDirected; }

void Net2Ads::Initialize(const std::function<void()>& onComplete) {
  // The flag is set at once, while onComplete waits for a frame start, so initialized() can be
  // true before the game has heard of it.
  S().initialized = true;
  if (onComplete) AdSimulation::Get().After(0, onComplete);
}

bool Net2Ads::initialized() { return S().initialized; }

// ---- interstitial and rewarded ----

void Net2FullScreenAd::LoadAd() {
  // A repeated request is ignored without a notice: the load under way will report for both, and a
  // loaded ad has to be shown before it can load again.
  if (loading_ || loaded_) return;
  loading_ = true;
  // shared_from_this needs an owning shared_ptr, so ads must come from Create; on a plain object
  // this call throws.
  FinishLoadLater(shared_from_this());
}

void Net2FullScreenAd::FinishLoad(bool failed) {
  // Both flags are settled before the notice goes out, so a failure handler may call LoadAd
  // straight away and start a new load.
  loading_ = false;
  loaded_ = !failed;
  if (failed) {
    Notify(OnAdFailedToLoad, std::string(kNoFill));
  } else {
    Notify(OnAdLoaded);
  }
}

void Net2FullScreenAd::Opened() {
  // Cleared before the notice, so an OnAdOpening handler can already load the next ad.
  loaded_ = false;
  Notify(OnAdOpening);
}

std::shared_ptr<Net2InterstitialAd> Net2InterstitialAd::Create(std::string unitId) {
  return std::make_shared<Net2InterstitialAd>(std::move(unitId));
}

void Net2InterstitialAd::Show() {
  // Unlike a rewarded ad, an interstitial that is not loaded or is refused by the overlay gives no
  // notice.
  if (!IsLoaded()) return;
  std::weak_ptr<Net2FullScreenAd> weak = shared_from_this();
  // The outcome is ignored, so OnAdClosed follows however the overlay ended. If the overlay
  // refuses, Opened is not reached and the ad stays loaded for a later try.
  if (!AdOverlay::Get().Show(AdOverlay::Format::Interstitial, "Network 2", [weak](AdOverlay::Outcome) {
        if (auto a = weak.lock()) Notify(a->OnAdClosed);
      })) {
    return;
  }
  Opened();  // an interstitial shows once
}

std::shared_ptr<Net2RewardedAd> Net2RewardedAd::Create(std::string unitId) {
  return std::make_shared<Net2RewardedAd>(std::move(unitId));
}

void Net2RewardedAd::Show() {
  if (!IsLoaded()) {
    Notify(OnAdFailedToShow, std::string("The rewarded ad is not loaded"));
    return;
  }
  // shared_from_this gives a pointer to the base class; the cast back is needed to reach
  // OnUserEarnedReward, which only the rewarded ad has.
  std::weak_ptr<Net2RewardedAd> weak = std::static_pointer_cast<Net2RewardedAd>(shared_from_this());
  if (!AdOverlay::Get().Show(AdOverlay::Format::RewardedVideo, "Network 2", [weak](AdOverlay::Outcome outcome) {
        auto a = weak.lock();
        if (!a) return;
        // The reward notice comes first, once, and only for a video watched to its end.
        if (outcome == AdOverlay::Outcome::Completed) Notify(a->OnUserEarnedReward);
        Notify(a->OnAdClosed);
      })) {
    // loaded_ is untouched here, so the same ad can be shown once the overlay is free.
    Notify(OnAdFailedToShow, std::string("Another advertisement is showing"));
    return;
  }
  Opened();
}

// ---- banner ----

std::shared_ptr<Net2BannerView> Net2BannerView::Create(std::string unitId, Size size, Position position) {
  return std::make_shared<Net2BannerView>(std::move(unitId), size, position);
}

void Net2BannerView::LoadAd() {
  // Unlike the full-screen ads, a banner that is already loaded may load again.
  if (destroyed_ || loading_) return;
  loading_ = true;
  FinishLoadLater(shared_from_this());
}

void Net2BannerView::FinishLoad(bool failed) {
  loading_ = false;
  // A view destroyed during its load ends here: nothing is put on screen and no notice is sent.
  if (destroyed_) return;
  loaded_ = !failed;
  if (failed) {
    Notify(OnBannerAdLoadFailed, std::string(kNoFill));
    return;
  }
  // A banner hidden while loading stays off the screen, and nothing sets hidden_ back, so Hide is
  // final for this view. The overlayId_ test keeps a repeated load from placing a second banner
  // over the first.
  if (!hidden_ && !overlayId_) {
    const auto size = size_ == Size::MediumRectangle ? AdOverlay::BannerSize::MediumRectangle : AdOverlay::BannerSize::Banner;
    AdOverlay::BannerPlace place = AdOverlay::BannerPlace::Bottom;
    switch (position_) {
      case Position::Top: place = AdOverlay::BannerPlace::Top; break;
      case Position::Bottom: place = AdOverlay::BannerPlace::Bottom; break;
      case Position::TopLeft: place = AdOverlay::BannerPlace::TopLeft; break;
      case Position::TopRight: place = AdOverlay::BannerPlace::TopRight; break;
      case Position::BottomLeft: place = AdOverlay::BannerPlace::BottomLeft; break;
      case Position::BottomRight: place = AdOverlay::BannerPlace::BottomRight; break;
      case Position::Center: place = AdOverlay::BannerPlace::Center; break;
    }
    overlayId_ = AdOverlay::Get().ShowBanner(size, place, "Network 2");
  }
  Notify(OnBannerAdLoaded);
}

void Net2BannerView::Hide() {
  hidden_ = true;
  if (overlayId_ && AdOverlay::instance) AdOverlay::instance->HideBanner(overlayId_);
  // Forgetting the id makes a second Hide, or the destructor after Destroy, leave the overlay
  // alone.
  overlayId_ = 0;
}

void Net2BannerView::Destroy() {
  Hide();
  destroyed_ = true;
  // Dropping the handlers also releases whatever they captured, even if the game keeps the view.
  OnBannerAdLoaded = nullptr;
  OnBannerAdLoadFailed = nullptr;
}

Net2BannerView::~Net2BannerView() {
  // Only while an engine runs: the overlay is one of its objects.
  if (overlayId_ && Engine::Running() && AdOverlay::instance) AdOverlay::instance->HideBanner(overlayId_);
}

}  // namespace dm
