// The advertisement overlay: a promoted-game creative, a badge, a close or skip control and
// a video progress bar, laid out in the shared UI skin.
#include "engine/platform/services/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/services/ad_simulation.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"

namespace dm {
namespace {
// The house creatives the simulated networks rotate through.
struct Creative {
  const char* picture;
  const char* title;
  const char* tagline;
};
constexpr Creative kCreatives[] = {
    {"promo/mg_canyon.png", "Canyon Haul", "Heavy loads. Red rock. No brakes."},
    {"promo/mg_snow.png", "Frostline Trucker", "Chains on: the pass closes at dusk."},
    {"promo/mg_night.png", "Night Freight", "Deliver before sunrise."},
};
constexpr int kCanvasOrder = 1000;  // above every page of the game

// Callers use the result without a check, so the component's object must have a RectTransform.
RectTransform* RectOf(Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }
}  // namespace

// Adding the component has to run Awake before AddComponent returns, because Awake is what sets
// the instance dereferenced at the end.
AdOverlay& AdOverlay::Get() {
  if (!instance) {
    Canvas* canvas = UiBuilder::CreateCanvas("AdOverlay", kCanvasOrder);
    DontDestroyOnLoad(canvas->gameObject());
    canvas->gameObject()->AddComponent<AdOverlay>();
  }
  return *instance;
}

void AdOverlay::Awake() {
  instance = this;
  // The bound names and the button clicks lead to the same two methods, so the guards in CloseAd
  // and SkipVideo cover both routes.
  Bind("CloseAd", [this] { CloseAd(); });
  Bind("SkipVideo", [this] { SkipVideo(); });
  Build();
}

// Builds everything once and leaves the advertisement hidden; Show and Update later only change
// texts, colours and visibility. Banners hang on their own node beside AdScreen, not under it, so
// hiding root_ does not touch them.
void AdOverlay::Build() {
  Transform* canvas = transform();
  GameObject* banners = UiBuilder::CreateNode("AdBanners", canvas);
  banners->GetComponent<RectTransform>()->Stretch();
  banners_ = banners;
  Image* back = UiBuilder::CreatePanel("AdScreen", canvas, Color::Bytes(8, 10, 14, 250), 0);
  root_ = back->gameObject();

  // The creative: a picture card with the game's name and a call to action.
  Image* card = UiBuilder::CreatePanel("AdCard", back->transform(), UiSkin::kPanel);
  RectOf(card)->Place({0.5f, 0.5f}, {0, 0}, {820, 580});
  Image* pic = UiBuilder::CreatePanel("AdPicture", card->transform(), Color::White(), UiSkin::kCornerRadius);
  RectOf(pic)->Place({0.5f, 1}, {0, -20}, {760, 428});
  pic->raycastTarget = false;
  picture_ = pic;
  Text* title = UiBuilder::CreateText("AdTitle", card->transform(), "", UiSkin::kTitleSize,
                                      Text::Alignment::MiddleLeft);
  RectOf(title)->Place({0, 0}, {30, 70}, {520, 60});
  title_ = title;
  Text* tagline = UiBuilder::CreateText("AdTagline", card->transform(), "", UiSkin::kBodySize,
                                        Text::Alignment::MiddleLeft, UiSkin::kTextDim);
  RectOf(tagline)->Place({0, 0}, {30, 24}, {520, 44});
  tagline_ = tagline;
  Button* install = UiBuilder::CreateButton("InstallAd", card->transform(), "Play free");
  RectOf(install)->Place({1, 0}, {-30, 30}, {220, UiSkin::kButtonHeight});

  // The badge says it is an advertisement and of which network; the countdown sits beside it.
  Text* badge = UiBuilder::CreateText("AdBadge", back->transform(), "", UiSkin::kSmallSize,
                                      Text::Alignment::MiddleLeft, UiSkin::kTextDim);
  RectOf(badge)->Place({0, 1}, {30, -22}, {420, 40});
  badge_ = badge;
  Text* countdown = UiBuilder::CreateText("VideoCountdown", back->transform(), "", UiSkin::kBodySize,
                                          Text::Alignment::MiddleRight);
  RectOf(countdown)->Place({1, 1}, {-110, -38}, {360, 48});
  countdown_ = countdown;

  Button* close = UiBuilder::CreateButton("CloseAd", back->transform(), "\xE2\x9C\x95", UiSkin::kPanelLight,
                                          UiSkin::kText);
  RectOf(close)->Place({1, 1}, {-30, -30}, {UiSkin::kMinTouch, UiSkin::kMinTouch});
  close->onClick.AddListener([this] { CloseAd(); });
  closeButton_ = close->gameObject();
  Button* skip = UiBuilder::CreateButton("SkipVideo", back->transform(), "Skip \xE2\x96\xB6\xE2\x96\xB6",
                                         UiSkin::kPanelLight, UiSkin::kText);
  RectOf(skip)->Place({1, 0}, {-24, 24}, {180, UiSkin::kMinTouch});
  skip->onClick.AddListener([this] { SkipVideo(); });
  skipButton_ = skip->gameObject();

  Image* track = UiBuilder::CreatePanel("VideoTrack", back->transform(), UiSkin::kTrack, 0);
  RectOf(track)->SetAnchors({0, 0}, {1, 0});
  RectOf(track)->SetPivot({0.5f, 0});
  RectOf(track)->SetSizeDelta({0, 8});
  RectOf(track)->SetAnchoredPosition({0, 0});
  // The bar is a child of the track, which is why Update reaches the track through the bar's
  // parent.
  Image* bar = UiBuilder::CreateFillImage("VideoProgress", track->transform(), UiSkin::kAccent);
  progress_ = bar;
  root_->SetActive(false);
}

// A refused call returns before anything is stored, so its onEnd is dropped without being run. An
// accepted call takes one Time::Hold, which is given back once, by End or by OnDestroy.
bool AdOverlay::Show(Format format, const std::string& network, std::function<void(Outcome)> onEnd) {
  if (showing_) return false;
  showing_ = true;
  format_ = format;
  onEnd_ = std::move(onEnd);
  elapsed_ = 0;
  watched_ = false;
  // A full-screen advertisement pauses the game, as on a phone: a race loading beneath it
  // must not count down and run unseen. A hold of its own leaves the game's timeScale alone.
  Time::Hold();
  const AdSimulationSettings& s = AdSimulation::Get().settings();
  // The video length is kept at 0.1 s or more because Update divides by it. An interstitial may
  // have length 0, and its close button then shows at once.
  length_ = format == Format::RewardedVideo ? std::max(0.1f, s.videoSeconds) : std::max(0.0f, s.closeAfterSeconds);

  const Creative& c = kCreatives[creative_];
  // Steps through the creatives and wraps round: with three entries, index 2 is followed by (2 +
  // 1) % 3 = 0.
  creative_ = (creative_ + 1) % static_cast<int>(std::size(kCreatives));
  picture_->sprite = Texture::LoadFromFile(Resources::AssetPath(c.picture));
  // Without a texture the picture area becomes a plain panel-coloured block instead of a white
  // one.
  picture_->SetColor(picture_->sprite ? Color::White() : UiSkin::kPanelLight);
  title_->SetText(c.title);
  tagline_->SetText(c.tagline);
  badge_->SetText(Str(format == Format::RewardedVideo ? "Rewarded video" : "Advertisement", "  \xC2\xB7  ", network));
  root_->SetActive(true);
  // Called directly so that the buttons, countdown and bar fit this advertisement from the start,
  // not the state the last one left behind. It also counts the current frame's time towards
  // elapsed_.
  Update();
  return true;
}

// Derives the whole visible state from elapsed_ on every call, so there are no separate
// transitions to keep in step. It uses unscaled time because the game is held while an
// advertisement shows.
void AdOverlay::Update() {
  if (!showing_) return;
  elapsed_ += Time::unscaledDeltaTime();
  const AdSimulationSettings& s = AdSimulation::Get().settings();
  const float left = std::max(0.0f, length_ - elapsed_);
  // Rounded up, so 2.3 s left reads 3 and 0.4 s left reads 1; 0 is not reached while time remains.
  const int wholeLeft = static_cast<int>(std::ceil(left));
  if (format_ == Format::Interstitial) {
    // More than looks: CloseAd refuses to act while this button is inactive.
    closeButton_->SetActive(left <= 0);
    skipButton_->SetActive(false);
    countdown_->SetText(left > 0 ? Str("Close in ", wholeLeft) : "");
    progress_->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    return;
  }
  // Set once the full length has passed. From then on SkipVideo does nothing and the close button
  // ends the advertisement as Completed.
  watched_ = left <= 0;
  closeButton_->SetActive(watched_);
  // With a 15 s video and skipAfterSeconds at 5, Skip shows from 5 s until 15 s, when Close takes
  // its place. If skipAfterSeconds is not below the length, Skip does not appear.
  skipButton_->SetActive(!watched_ && elapsed_ >= s.skipAfterSeconds);
  countdown_->SetText(watched_ ? "Reward earned!" : Str("Reward in ", wholeLeft, " s"));
  progress_->gameObject()->transform()->parent()->gameObject()->SetActive(true);
  // elapsed_ keeps growing until the player closes the video, so the ratio is capped at 1.
  progress_->SetFillAmount(std::min(1.0f, elapsed_ / length_));
}

// Banners are independent of Show: they neither hold time nor depend on showing_, and several can
// be up at once, even at the same place.
int AdOverlay::ShowBanner(BannerSize size, BannerPlace place, const std::string& network) {
  const int id = nextBanner_++;
  const bool box = size == BannerSize::MediumRectangle;
  const Vector2 box2 = box ? Vector2{360, 300} : Vector2{480, 76};
  // Anchors are fractions of the parent with y pointing up, so Top is (0.5, 1) and BottomRight is
  // (1, 0).
  Vector2 anchor{0.5f, 0};
  switch (place) {
    case BannerPlace::Top: anchor = {0.5f, 1}; break;
    case BannerPlace::Bottom: anchor = {0.5f, 0}; break;
    case BannerPlace::TopLeft: anchor = {0, 1}; break;
    case BannerPlace::TopRight: anchor = {1, 1}; break;
    case BannerPlace::BottomLeft: anchor = {0, 0}; break;
    case BannerPlace::BottomRight: anchor = {1, 0}; break;
    case BannerPlace::Center: anchor = {0.5f, 0.5f}; break;
  }
  Image* banner = UiBuilder::CreatePanel(Str("AdBanner", id), banners_->transform(), UiSkin::kPanel,
                                         UiSkin::kSmallRadius);
  RectOf(banner)->Place(anchor, {0, 0}, box2);
  // Ids start at 1, so ids 1, 2 and 3 take creatives 0, 1 and 2, and id 4 starts over at 0. This
  // leaves the rotation of the full-screen advertisements alone.
  const Creative& c = kCreatives[(id - 1) % static_cast<int>(std::size(kCreatives))];
  Image* pic = UiBuilder::CreatePanel("BannerPicture", banner->transform(), Color::White(), UiSkin::kSmallRadius);
  pic->sprite = Texture::LoadFromFile(Resources::AssetPath(c.picture));
  pic->raycastTarget = false;
  Text* title = UiBuilder::CreateText("BannerTitle", banner->transform(), c.title, UiSkin::kSmallSize + 2,
                                      Text::Alignment::MiddleLeft);
  Text* tag = UiBuilder::CreateText("BannerTag", banner->transform(), Str("Ad \xC2\xB7 ", network), 16,
                                    Text::Alignment::MiddleLeft, UiSkin::kTextDim);
  if (box) {
    // The picture sizes stay close to 16:9 in each layout: 340x191 here, 114x64 in the strip and
    // 760x428 on the full-screen card.
    RectOf(pic)->Place({0.5f, 1}, {0, -10}, {340, 191});
    RectOf(title)->Place({0, 0}, {14, 46}, {330, 40});
    RectOf(tag)->Place({0, 0}, {14, 12}, {330, 28});
  } else {
    RectOf(pic)->Place({0, 0.5f}, {6, 0}, {114, 64});
    RectOf(title)->Place({0, 0.5f}, {132, 12}, {340, 34});
    RectOf(tag)->Place({0, 0.5f}, {132, -18}, {340, 24});
  }
  bannerObjects_.emplace_back(id, banner->gameObject());
  return id;
}

// An unknown or already hidden id matches nothing and is ignored.
void AdOverlay::HideBanner(int id) {
  for (auto it = bannerObjects_.begin(); it != bannerObjects_.end(); ++it) {
    if (it->first != id) continue;
    // The object may already be gone; then only the list entry is removed.
    if (it->second) Destroy(it->second.Get());
    // Erasing invalidates the iterator, so the method returns right after it.
    bannerObjects_.erase(it);
    return;
  }
}

int AdOverlay::bannerCount() const { return static_cast<int>(bannerObjects_.size()); }

// The button's active state is the gate, so a call by name cannot close the advertisement before
// its time. For a rewarded video that state follows watched_, so Completed is reported only after
// the full length.
void AdOverlay::CloseAd() {
  if (!showing_ || !closeButton_->activeSelf()) return;
  End(format_ == Format::RewardedVideo ? Outcome::Completed : Outcome::Closed);
}

void AdOverlay::SkipVideo() {
  // Once the video has been watched, a late skip is ignored and cannot turn an earned reward into
  // Skipped.
  if (!showing_ || format_ != Format::RewardedVideo || watched_) return;
  End(Outcome::Skipped);
}

void AdOverlay::OnDestroy() {
  // Balances the hold taken in Show. After End showing_ is already false, so the hold is not
  // released twice.
  if (showing_) Time::Release();  // an overlay torn down mid-advertisement must not keep the game held
  showing_ = false;
}

// Puts all state back before running the callback, so the callback may call Show again straight
// away.
void AdOverlay::End(Outcome outcome) {
  showing_ = false;
  root_->SetActive(false);
  Time::Release();
  // Moved to a local first, because a Show made from inside the callback assigns onEnd_ and would
  // otherwise replace the function while it runs.
  auto onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  if (onEnd) onEnd(outcome);
}

}  // namespace dm
