// Network 2 banners at the six screen positions and the box banner; network 3's banner set-up.
#include "engine/core/log.h"
#include "promo/admanager.h"

namespace dm {
namespace {
using Pos = Net2BannerView::Position;
using Size = Net2BannerView::Size;
}  // namespace

// Puts a new banner into a slot, first removing the one already there, so a slot holds one view at
// most while different slots can be filled together. The handlers are attached before LoadAd so
// that they catch its result. The view is kept in banners_, where HideBanner finds it later.
void admanager::RequestBanner(BannerSlot slot, const std::string& unitId, Size size, Pos position) {
  HideBanner(slot);
  auto view = Net2BannerView::Create(unitId, size, position);
  view->OnBannerAdLoaded = [] { Log::Info("Ad Loaded"); };
  view->OnBannerAdLoadFailed = [](const std::string&) { Log::Info("couldn`t load ad"); };
  banners_[static_cast<int>(slot)] = view;
  view->LoadAd();
}

// Works on a reference to the slot, so the reset empties the array entry itself. An empty slot
// returns at once, which makes repeated hides harmless and lets RequestBanner call this every
// time.
void admanager::HideBanner(BannerSlot slot) {
  auto& view = banners_[static_cast<int>(slot)];
  if (!view) return;
  view->Hide();
  view->Destroy();
  view.reset();
}

// Slot, unit id and screen position are chosen separately in these six requests: bottom right,
// bottom centre and top centre share bannerAdIds[1] but keep their own slots.
void admanager::reqBannerAdBottomLeft() { RequestBanner(BannerSlot::BottomLeft, bannerAdIds[0], Size::Banner, Pos::BottomLeft); }
void admanager::reqBannerAdBottomRight() { RequestBanner(BannerSlot::BottomRight, bannerAdIds[1], Size::Banner, Pos::BottomRight); }
void admanager::reqBannerAdBottomCentre() { RequestBanner(BannerSlot::BottomCentre, bannerAdIds[1], Size::Banner, Pos::Bottom); }
void admanager::reqBannerAdTopCentre() { RequestBanner(BannerSlot::TopCentre, bannerAdIds[1], Size::Banner, Pos::Top); }
void admanager::reqBannerAdTopLeft() { RequestBanner(BannerSlot::TopLeft, bannerAdIds[2], Size::Banner, Pos::TopLeft); }
void admanager::reqBannerAdTopRight() { RequestBanner(BannerSlot::TopRight, bannerAdIds[3], Size::Banner, Pos::TopRight); }

// Translates boxbannerpos into one of network 2's positions. The two centre-side values have no
// case of their own and use the bottom corner on the same side. An unknown value returns before
// RequestBanner, so a box already on screen stays.
void admanager::ReqBannerAdBox() {
  Pos position;
  switch (boxbannerpos) {
    case BannerBoxPos::bottomleft:
    case BannerBoxPos::CenterLeft: position = Pos::BottomLeft; break;
    case BannerBoxPos::bottomRight:
    case BannerBoxPos::CenterRight: position = Pos::BottomRight; break;
    case BannerBoxPos::TopLeft: position = Pos::TopLeft; break;
    case BannerBoxPos::TopRight: position = Pos::TopRight; break;
    case BannerBoxPos::Center: position = Pos::Center; break;
    case BannerBoxPos::Top: position = Pos::Top; break;
    case BannerBoxPos::Bottom: position = Pos::Bottom; break;
    default: return;  // no such position: no banner
  }
  // The box has one slot for all positions, so asking for a new position replaces the old box.
  RequestBanner(BannerSlot::Box, bannerAdIds[4], Size::MediumRectangle, position);
}

void admanager::hideBannerBottomLeft() { HideBanner(BannerSlot::BottomLeft); }
void admanager::hideBannerBottomRight() { HideBanner(BannerSlot::BottomRight); }
void admanager::hideBannerBottomCentre() { HideBanner(BannerSlot::BottomCentre); }
void admanager::hideBannerTopCentre() { HideBanner(BannerSlot::TopCentre); }
void admanager::hideBannerTopLeft() { HideBanner(BannerSlot::TopLeft); }
void admanager::hideBannerTopRight() { HideBanner(BannerSlot::TopRight); }
void admanager::HideBannerAdBox() { HideBanner(BannerSlot::Box); }

void admanager::ShowBoxBanner(int i) {
  static constexpr BannerBoxPos kByIndex[] = {BannerBoxPos::CenterLeft, BannerBoxPos::CenterRight, BannerBoxPos::Top,
                                              BannerBoxPos::Bottom,     BannerBoxPos::bottomleft,  BannerBoxPos::bottomRight,
                                              BannerBoxPos::TopLeft,    BannerBoxPos::TopRight};
  // The index follows this table's order, not the enum's values: 0 selects CenterLeft, which
  // ReqBannerAdBox places at the bottom left, while 7 selects TopRight. Any other index, such as
  // 8, keeps the last position, and the box is still requested.
  if (i >= 0 && i <= 7) boxbannerpos = kByIndex[i];
  ReqBannerAdBox();
}

void admanager::ShowNet3BannerAd() { StartRoutine(WaitForNet3Banner(), "ShowNet3BannerAd"); }

// Checks every half second until network 3 is initialized, without blocking the game, and then
// sets the position. It loads and shows no banner itself.
Routine admanager::WaitForNet3Banner() {
  while (!Net3Ads::isInitialized()) co_await Seconds(0.5f);
  Net3Ads::SetBannerPosition(Net3Ads::BannerPosition::Center);
}

}  // namespace dm
