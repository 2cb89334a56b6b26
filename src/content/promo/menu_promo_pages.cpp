// The menu scene's promotional parts: the exit confirmation on the back key and the social
// follow panel. The menu scene's own pages come with the menu.
#include <string>

#include "content/promo/first_scene.h"
#include "content/promo/promo_widgets.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "promo/exit_pop_up.h"
#include "promo/social_btns_controller.h"

namespace dm::content {
namespace {
// Builds two promotional parts on one canvas and connects their buttons to the components that act
// on them. Each builder makes the widgets first, then switches an object off, adds the component,
// fills its fields, registers the listeners and switches the object back on, so the component
// wakes with everything in place. The listeners hold a Ref and test it on each press, so a button
// that outlives its component does nothing. No pointer is kept here once the builders return.
constexpr int kMenuPromoOrder = 650;

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

void BuildExit(Transform* canvas) {
  // The component goes on this holder and the frame is its child, so the frame can be hidden
  // through ExitInNoNet while the object carrying the component stays active.
  GameObject* holder = UiBuilder::CreateNode("ExitPopUp", canvas);
  RectOf(holder)->Stretch();
  PopUpFrame f = MakePopUpFrame("ExitInNoNet", holder->transform(), "ExitPanel", {600, 380}, "Leave Dustmark?");
  MakeLabel("ExitText", f.popUp->transform(), "Your trucks will wait for you in the garage.", UiSkin::kBodySize,
            {0.5f, 1}, {0, -110}, {520, 90}, UiSkin::kText);
  Button* no = UiBuilder::CreateButton("NoClick", f.popUp->transform(), "Keep playing");
  // The buttons are 250 wide and centred 140 to each side of the middle. They span -265 to -15 and
  // 15 to 265, which leaves a gap of 30 and a margin of 35 in the 600-wide panel.
  PlaceButton(no, {0.5f, 0}, {-140, 60}, {250, UiSkin::kButtonHeight});
  Button* yes = UiBuilder::CreateButton("YesClick", f.popUp->transform(), "Exit", UiSkin::kBad, UiSkin::kText);
  PlaceButton(yes, {0.5f, 0}, {140, 60}, {250, UiSkin::kButtonHeight});
  // Must come before AddComponent: on an active holder the component could wake while ExitInNoNet
  // is still null.
  holder->SetActive(false);
  auto* exit = holder->AddComponent<ExitPopUp>();
  exit->ExitInNoNet = f.page;
  Ref<ExitPopUp> ref = exit;
  no->onClick.AddListener([ref] {
    if (ref) ref->NoClick();
  });
  yes->onClick.AddListener([ref] {
    if (ref) ref->YesClick();
  });
  holder->SetActive(true);
}

void BuildSocial(Transform* canvas) {
  Image* card = UiBuilder::CreatePanel("SocialBtnsController", canvas, UiSkin::kPanel);
  RectOf(card->gameObject())->Place({0, 0}, {30, 30}, {300, 150});
  MakeLabel("SocialTitle", card->transform(), "Follow us", UiSkin::kSmallSize, {0.5f, 1}, {0, -26}, {260, 30},
            UiSkin::kTextDim);
  struct Network {
    const char* button;
    const char* label;
    const char* coins;
  };
  const Network networks[] = {{"FacebookBtn", "Like our page", "FBCoinsTxt"},
                              {"YoutubeBtn", "Subscribe", "YoutubeCoinsTxt"},
                              {"TwitterBtn", "Follow", "TwitterCoinsTxt"},
                              {"InstagramBtn", "Follow", "InstagramCoinsTxt"}};
  Button* buttons[4];
  Text* coins[4];
  for (int i = 0; i < 4; ++i) {
    buttons[i] = UiBuilder::CreateButton(networks[i].button, card->transform(), networks[i].label);
    // All four buttons take the same place on the card, so they overlap unless just one is left
    // active.
    PlaceButton(buttons[i], {0.5f, 0}, {0, 30}, {260, UiSkin::kButtonHeight});
    // The caption moves to the left because the coin text created below shares the button and is
    // aligned right.
    if (auto* label = buttons[i]->gameObject()->GetComponentInChildren<Text>(true)) {
      label->alignment = Text::Alignment::MiddleLeft;
      label->fontSize = UiSkin::kSmallSize + 2;
    }
    coins[i] = UiBuilder::CreateText(networks[i].coins, buttons[i]->transform(), "", UiSkin::kSmallSize + 2,
                                     Text::Alignment::MiddleRight, UiSkin::kTextOnAccent);
    RectOf(coins[i]->gameObject())->Stretch(0, 0, 16, 0);
  }
  card->gameObject()->SetActive(false);
  auto* social = card->gameObject()->AddComponent<SocialBtnsController>();
  // The indices follow the row order of the networks table. Reordering the rows means changing
  // these assignments and the listeners below as well, or a button would run another network's
  // action.
  social->FacebookBtn = buttons[0]->gameObject();
  social->YoutubeBtn = buttons[1]->gameObject();
  social->TwitterBtn = buttons[2]->gameObject();
  social->InstagramBtn = buttons[3]->gameObject();
  social->FBCoinsTxt = coins[0];
  social->YoutubeCoinsTxt = coins[1];
  social->TwitterCoinsTxt = coins[2];
  social->InstagramCoinsTxt = coins[3];
  Ref<SocialBtnsController> ref = social;
  buttons[0]->onClick.AddListener([ref] { if (ref) ref->FacebookBtnClick(); });
  buttons[1]->onClick.AddListener([ref] { if (ref) ref->YoutubeBtnClick(); });
  buttons[2]->onClick.AddListener([ref] { if (ref) ref->TwitterBtnClick(); });
  buttons[3]->onClick.AddListener([ref] { if (ref) ref->InstagramBtnClick(); });
  card->gameObject()->SetActive(true);
}
}  // namespace

void BuildMenuPromoPages() {
  Canvas* canvas = UiBuilder::CreateCanvas("MenuPromoCanvas", kMenuPromoOrder);
  BuildSocial(canvas->transform());
  BuildExit(canvas->transform());
}

}  // namespace dm::content
