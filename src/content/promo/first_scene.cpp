// The first scene: the hub's object (kept across scenes) with its services, the loading
// overlay and the persistent pop-ups; the adapter; the welcome-gift page of the first run.
#include "content/promo/first_scene.h"

#include "config/xml_reader.h"
#include "content/promo/promo_pages.h"
#include "content/promo/promo_widgets.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "promo/ad_controller.h"
#include "promo/ad_manager.h"
#include "promo/admanager.h"
#include "promo/callbacks_controller.h"
#include "promo/keep_across_scenes.h"
#include "promo/play_services_controller.h"
#include "promo/web_view_controller.h"
#include "promo/welcome_gift_page.h"

namespace dm::content {
namespace {
constexpr int kLoadingOrder = 650;  // over the first scene's backdrop, under the pop-ups
constexpr int kFirstSceneOrder = 600;

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

// The loading overlay: the game's name over the dust-orange horizon, and a waiting line.
GameObject* BuildLoading(Transform* hub) {
  Canvas* canvas = UiBuilder::CreateCanvas("Loading", kLoadingOrder);
  canvas->transform()->SetParent(hub, false);
  Transform* root = canvas->transform();
  UiBuilder::CreatePanel("Backdrop", root, UiSkin::kBackground, 0);
  Image* glow = UiBuilder::CreatePanel("Horizon", root, Color::Bytes(242, 163, 58, 40), 0);
  RectOf(glow->gameObject())->SetAnchors({0, 0}, {1, 0.42f});
  RectOf(glow->gameObject())->SetSizeDelta({0, 0});
  MakeLabel("GameName", root, "DUSTMARK", 96, {0.5f, 0.5f}, {0, 90}, {900, 120}, UiSkin::kAccent);
  MakeLabel("Tagline", root, "Truck racing on open dirt", UiSkin::kBodySize, {0.5f, 0.5f}, {0, 10}, {900, 40},
            UiSkin::kTextDim);
  Image* track = UiBuilder::CreatePanel("LoadingTrack", root, UiSkin::kTrack, 5);
  RectOf(track->gameObject())->Place({0.5f, 0}, {0, 150}, {420, 10});
  // A segment sweeping along the track while the wait has no known length.
  Image* bar = UiBuilder::CreatePanel("LoadingBar", track->transform(), UiSkin::kAccent, 5);
  RectOf(bar->gameObject())->Place({0.5f, 0.5f}, {150, 0}, {120, 10});
  Tween::MoveFrom(bar->gameObject(), Axes::X(-300),
                  {.time = 1.2f, .ease = Ease::InOutSine, .loop = TweenOptions::LoopType::PingPong, .local = true,
                   .ignoreTimeScale = true, .relative = true});
  MakeLabel("LoadingText", root, "Loading...", UiSkin::kSmallSize, {0.5f, 0}, {0, 110}, {420, 30}, UiSkin::kTextDim);
  return canvas->gameObject();
}

// The first scene's own backdrop behind the welcome gift: the game's name above the panel
// and its line below, over the dusty horizon.
void BuildBackdrop(Transform* root) {
  UiBuilder::CreatePanel("Backdrop", root, UiSkin::kBackground, 0)->raycastTarget = false;
  Image* glow = UiBuilder::CreatePanel("Horizon", root, Color::Bytes(242, 163, 58, 40), 0);
  RectOf(glow->gameObject())->SetAnchors({0, 0}, {1, 0.42f});
  RectOf(glow->gameObject())->SetSizeDelta({0, 0});
  glow->raycastTarget = false;
  MakeLabel("GameName", root, "DUSTMARK", 72, {0.5f, 1}, {0, -14}, {900, 96}, UiSkin::kAccent);
  MakeLabel("Tagline", root, "Truck racing on open dirt", UiSkin::kBodySize, {0.5f, 0}, {0, 40}, {900, 40},
            UiSkin::kTextDim);
}

void BuildWelcomeGift() {
  Canvas* canvas = UiBuilder::CreateCanvas("FirstSceneCanvas", kFirstSceneOrder);
  BuildBackdrop(canvas->transform());
  PopUpFrame f = MakePopUpFrame("WelcomeGiftPage", canvas->transform(), "PopUp", {660, 480}, "Welcome, driver!");
  Transform* panel = f.popUp->transform();
  MakeCoinBadge("GiftCoin", panel, {-150, 66}, 130);
  MakeLabel("GiftAmount", panel, "1,000", 64, {0.5f, 0.5f}, {70, 86}, {260, 80}, UiSkin::kAccent);
  MakeLabel("GiftUnit", panel, "coins", UiSkin::kBodySize, {0.5f, 0.5f}, {70, 34}, {260, 36}, UiSkin::kTextDim);
  Text* desc = MakeLabel("Desc", panel, "A welcome gift for your first run: spend it on trucks and tracks.",
                         UiSkin::kBodySize, {0.5f, 0}, {0, 150}, {560, 80}, UiSkin::kText);
  Button* claim = UiBuilder::CreateButton("ClaimBtn", panel, "Claim");
  PlaceButton(claim, {0.5f, 0}, {0, 60}, {280, UiSkin::kButtonHeight});

  f.page->SetActive(false);
  auto* page = f.page->AddComponent<WelcomeGiftPage>();
  page->PopUp = f.popUp;
  page->ClaimBtn = claim;
  page->Desc = desc;
  Ref<WelcomeGiftPage> ref = page;
  claim->onClick.AddListener([ref] {
    if (ref) ref->claimBtnClick();
  });
  f.page->SetActive(true);  // wakes and hides itself until the hub opens it
}

void BuildAdapter() {
  GameObject* go = GameObject::Create("admanager");
  go->SetActive(false);
  auto* ads = go->AddComponent<admanager>();
  ads->Net2PriorityInter = true;
  ads->Net3PriorityInter = false;
  ads->Net2PriorityRewarded = false;
  ads->Net3PriorityRewarded = true;
  go->SetActive(true);
}
}  // namespace

void BuildFirstScene() {
  GameObject* hubObject = GameObject::Create("AdManager");
  hubObject->SetActive(false);
  hubObject->AddComponent<KeepAcrossScenes>();
  auto* hub = hubObject->AddComponent<AdManager>();
  hub->Game_Category = AdManager::GameCategory::Racing;
  hub->RateCoins = 500;
  hub->ShareCoins = 300;
  hub->RewardToWatchAnotherVideo = 1000;
  hub->LsAdDelay = 2;
  hub->LcAdDelay = 1.5f;
  hub->LfAdDelay = 1.5f;
  hub->PreLfAdDelay = 0.5f;
  hub->Loading = BuildLoading(hubObject->transform());
  hub->Loading->SetActive(false);
  // The hub's services live on its object, so every scene reaches them.
  GameObject::Create("AdController", hubObject->transform())->AddComponent<AdController>();
  GameObject::Create("CallbacksController", hubObject->transform())->AddComponent<CallbacksController>();
  GameObject::Create("PlayServicesController", hubObject->transform())->AddComponent<PlayServicesController>();
  GameObject::Create("WebViewController", hubObject->transform())->AddComponent<WebViewController>();
  // The reader's picture chain may outlive the first scene: it rides on the hub too.
  GameObject::Create("XMLReader", hubObject->transform())->AddComponent<XMLReader>();
  BuildPromoCanvas(hubObject->transform());
  BuildWelcomeGift();
  BuildAdapter();
  hubObject->SetActive(true);
}

}  // namespace dm::content
