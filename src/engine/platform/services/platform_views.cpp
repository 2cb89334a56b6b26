// The toast and the exit view of the platform plug-in.
#include "engine/platform/services/platform_views.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"

namespace dm {
namespace {
// Builds a toast and an exit card once, under one canvas, and afterwards only switches them on and
// off. Get creates the canvas and the component, whose Awake sets instance and builds both views.
// ShowToast starts a countdown that Update runs down, fading the toast at its end. The exit card's
// buttons all go through Choose, which hands a method name and an argument to the callback last
// given to ShowExitView.
constexpr int kCanvasOrder = 1100;  // the toast shows above advertisements too
// The promoted game the exit view offers, as the plug-in's more-games page would.
constexpr const char* kExitOfferPackage = "com.Quendil.CanyonHaul";

RectTransform* RectOf(Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }
}  // namespace

PlatformViews& PlatformViews::Get() {
  if (!instance) {
    Canvas* canvas = UiBuilder::CreateCanvas("PlatformViews", kCanvasOrder);
    // Keeps the canvas across scene changes, so the views and the pointers to them stay valid.
    DontDestroyOnLoad(canvas->gameObject());
    // Awake has to run inside this call, since instance is dereferenced right after it.
    canvas->gameObject()->AddComponent<PlatformViews>();
  }
  return *instance;
}

void PlatformViews::Awake() {
  instance = this;
  Build();
}

void PlatformViews::Build() {
  Transform* canvas = transform();
  // Toast: a dark pill at the bottom centre.
  Image* toast = UiBuilder::CreatePanel("Toast", canvas, Color::Bytes(20, 24, 30, 235), 30);
  RectOf(toast)->Place({0.5f, 0}, {0, 110}, {720, 64});
  // The toast must not take touches meant for what lies under it. This covers the panel, and the
  // group's blocksRaycasts below covers its text as well.
  toast->raycastTarget = false;
  toastGroup_ = toast->gameObject()->AddComponent<CanvasGroup>();
  toastGroup_->blocksRaycasts = false;
  Text* text = UiBuilder::CreateText("ToastText", toast->transform(), "", UiSkin::kBodySize);
  RectOf(text)->Stretch(24, 0, 24, 0);
  toastText_ = text;
  toast_ = toast->gameObject();
  // Starts inactive, which also makes Update return early until the first ShowToast.
  toast_->SetActive(false);

  // Exit view: a dimmed screen with a card.
  Image* dim = UiBuilder::CreatePanel("ExitView", canvas, Color::Bytes(0, 0, 0, 170), 0);
  exitView_ = dim->gameObject();
  Image* card = UiBuilder::CreatePanel("ExitCard", dim->transform(), UiSkin::kPanel);
  RectOf(card)->Place({0.5f, 0.5f}, {0, 0}, {760, 520});
  Text* title = UiBuilder::CreateText("ExitTitle", card->transform(), "Leaving already?", UiSkin::kHeadingSize);
  RectOf(title)->Place({0.5f, 1}, {0, -56}, {700, 56});
  Image* offer = UiBuilder::CreatePanel("ExitOffer", card->transform(), UiSkin::kPanelLight, UiSkin::kCornerRadius);
  RectOf(offer)->Place({0.5f, 0.5f}, {0, 30}, {680, 220});
  Image* pic = UiBuilder::CreatePanel("ExitOfferPicture", offer->transform(), Color::White(), UiSkin::kSmallRadius);
  RectOf(pic)->Place({0, 0.5f}, {190, 0}, {340, 190});
  pic->sprite = Texture::LoadFromFile(Resources::AssetPath("promo/mg_canyon.png"));
  pic->raycastTarget = false;
  Text* pitch = UiBuilder::CreateText("ExitOfferText", offer->transform(), "Try Canyon Haul:\nheavy loads, red rock.",
                                      UiSkin::kBodySize, Text::Alignment::MiddleLeft);
  RectOf(pitch)->Place({1, 0.5f}, {-160, 40}, {300, 120});
  Button* get = UiBuilder::CreateButton("OpenLink", offer->transform(), "Get it");
  RectOf(get)->Place({1, 0}, {-160, 50}, {200, UiSkin::kMinTouch});
  // The string sent is the plug-in's method name, the same as the button's name. Whoever handles
  // the choice compares these strings, so they must not be reworded like a label.
  get->onClick.AddListener([this] { Choose("OpenLink", kExitOfferPackage); });
  Button* stay = UiBuilder::CreateButton("gameHideWebView", card->transform(), "Keep playing");
  RectOf(stay)->Place({0.5f, 0}, {-150, 70}, {260, UiSkin::kButtonHeight});
  stay->onClick.AddListener([this] { Choose("gameHideWebView", ""); });
  Button* exit = UiBuilder::CreateButton("ExitApp", card->transform(), "Exit", UiSkin::kBad, UiSkin::kText);
  RectOf(exit)->Place({0.5f, 0}, {150, 70}, {260, UiSkin::kButtonHeight});
  exit->onClick.AddListener([this] { Choose("ExitApp", ""); });
  exitView_->SetActive(false);
}

void PlatformViews::ShowToast(const std::string& message) {
  toastText_->SetText(message);
  // The width follows the text: 64 units are added, of which the text's side margins take 48, and
  // the result is kept between 240 and 1100. A text 100 wide gives 164 and so 240; 500 gives 564;
  // 1200 gives 1264 and so 1100.
  toast_->GetComponent<RectTransform>()->SetSizeDelta({std::clamp(Text::MeasureWidth(message, UiSkin::kBodySize) + 64, 240.0f, 1100.0f), 64});
  // A new message replaces the current one and gets the full time. Alpha is put back to 1 because
  // the earlier toast may have been part way through its fade.
  toastLeft_ = kToastSeconds;
  toastGroup_->alpha = 1;
  toast_->SetActive(true);
}

bool PlatformViews::toastShowing() const { return toast_ && toast_->activeSelf(); }

// The link is not used, as the page is built in. A later call replaces the earlier callback.
void PlatformViews::ShowExitView(const std::string&, std::function<void(const std::string&, const std::string&)> onChoice) {
  onChoice_ = std::move(onChoice);
  exitView_->SetActive(true);
}

// Closes the view without calling onChoice_, so the game gets no answer for it.
void PlatformViews::HideWebView() { exitView_->SetActive(false); }

bool PlatformViews::exitViewShowing() const { return exitView_ && exitView_->activeSelf(); }

void PlatformViews::Choose(const std::string& method, const std::string& arg) {
  // The offer leaves the exit view open, so the player can still choose to stay or exit. For the
  // other choices the view is hidden before the callback runs, so the callback may open it again.
  if (method != "OpenLink") exitView_->SetActive(false);
  if (onChoice_) onChoice_(method, arg);
}

void PlatformViews::Update() {
  if (!toast_->activeSelf()) return;
  // With 2.5 seconds in all, the toast is opaque for the first 2. At 0.5 left alpha is still 1, at
  // 0.25 it is 0.5, and at 0 the toast is switched off.
  toastLeft_ -= Time::unscaledDeltaTime();
  // The last half second fades out.
  toastGroup_->alpha = std::clamp(toastLeft_ / 0.5f, 0.0f, 1.0f);
  if (toastLeft_ <= 0) toast_->SetActive(false);
}

}  // namespace dm
