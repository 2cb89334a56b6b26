// The hub's pop-ups: reward, rate, share, menu ad and the level-complete more-games panel,
// laid out in the skin and wired to their components by field and operation name.
#include "content/promo/promo_pages.h"

#include <string>

#include "content/promo/promo_widgets.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "promo/coins_added_pop_up.h"
#include "promo/lc_more_games.h"
#include "promo/menu_ad_page.h"
#include "promo/rate_page.h"
#include "promo/share_page.h"

namespace dm::content {
namespace {
// Lays out five pop-ups on a single canvas and connects them to their components. Each builder
// creates its widgets first and then calls Attach, whose setup callback copies the widget pointers
// into the component's fields and registers presses through OnClick. Attach keeps the page
// inactive during this, so the component wakes only after its fields and listeners are set. The
// builders return nothing: afterwards the pages are reached through the object tree and the
// component fields.
constexpr int kPromoOrder = 700;  // above the menu and race pages, below advertisements
// Written as UTF-8 bytes, so the literal does not depend on the source file's encoding. The empty
// and the lit star use this same glyph and differ only in colour.
constexpr const char* kStar = "\xE2\x98\x85";

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

// Calls OP of the component T on PAGE when BUTTON is pressed, while the page lives.
template <class T, class Op>
void OnClick(Button* button, T* page, Op op) {
  // The listener keeps a Ref instead of the raw pointer, which would dangle once the page is
  // destroyed. OP is copied into the listener and runs long after the builder has returned, so it
  // must not capture the builder's locals by reference.
  Ref<T> ref = page;
  button->onClick.AddListener([ref, op] {
    if (ref) op(*ref);
  });
}

// Adds T to a page root that is still inactive, lets SETUP fill its fields, then wakes it
// (and the page hides itself until it is opened).
template <class T, class Setup>
T* Attach(GameObject* page, Setup setup) {
  // The order matters here: adding the component to an active page could wake it before SETUP has
  // filled its fields.
  page->SetActive(false);
  T* c = page->AddComponent<T>();
  setup(*c);
  page->SetActive(true);
  return c;
}

void BuildCoinsAdded(Transform* canvas) {
  PopUpFrame f = MakePopUpFrame("CoinsAddedPopUp", canvas, "PopUp2", {620, 440}, "Coins added");
  Transform* panel = f.popUp->transform();
  Text* desc = MakeLabel("Desc2", panel, "Thank you!", UiSkin::kBodySize, {0.5f, 1}, {0, -104}, {560, 44}, UiSkin::kText);
  MakeCoinBadge("RewardCoin", panel, {-210, 10}, 90);
  Text* reward = MakeLabel("RewardDesc", panel, "", UiSkin::kButtonSize + 2, {0.5f, 0.5f}, {50, 10}, {440, 60},
                           UiSkin::kAccent);
  // Keeps the reward on one line beside the coin. The text starts empty and is reached later
  // through RewardDesc.
  reward->wrap = false;
  // The amount is literal text and is not derived from any reward value, so a changed reward needs
  // this caption changed too.
  Button* again = UiBuilder::CreateButton("WatchVideoClick", panel, "\xE2\x96\xB6  Watch a video: +1,000");
  PlaceButton(again, {0.5f, 0}, {0, 60}, {420, UiSkin::kButtonHeight});
  Button* close = MakeCloseCross("CloseBtn", panel);
  // Capturing the locals by reference is fine for this callback, because Attach runs it before
  // returning. The inner callbacks passed to OnClick live longer and therefore capture nothing.
  Attach<CoinsAddedPopUp>(f.page, [&](CoinsAddedPopUp& p) {
    p.PopUp = f.popUp;
    p.CloseBtn = close->gameObject();
    p.Desc = desc;
    p.RewardDesc = reward;
    OnClick(again, &p, [](CoinsAddedPopUp& c) { c.WatchVideoClick(); });
    OnClick(close, &p, [](CoinsAddedPopUp& c) { c.Close(); });
  });
}

void BuildRate(Transform* canvas) {
  PopUpFrame f = MakePopUpFrame("RatePage", canvas, "PopUp3", {660, 470}, "Rate Dustmark");
  Transform* panel = f.popUp->transform();
  Text* desc = MakeLabel("Desc3", panel, "How do you like the game? Tap the stars.", UiSkin::kBodySize, {0.5f, 1},
                         {0, -100}, {580, 84}, UiSkin::kText);
  std::vector<Ref<GameObject>> fills;
  std::vector<Button*> stars;
  for (int i = 0; i < 5; ++i) {
    // An empty star to press, with its lit star on top (shown by StarClick).
    Button* star = UiBuilder::CreateButton("StarClick" + std::to_string(i + 1), panel, kStar, Color::Clear(),
                                           UiSkin::kTrack);
    // The centres fall at -200, -100, 0, 100 and 200, so stars 92 wide leave gaps of 8.
    PlaceButton(star, {0.5f, 0.5f}, {-200.0f + 100.0f * i, -20}, {92, 92});
    // The same font size as the lit star below, so that the lit glyph covers the empty one
    // exactly.
    if (auto* label = star->gameObject()->GetComponentInChildren<Text>(true)) label->fontSize = 76;
    Text* lit = UiBuilder::CreateText("FillStar" + std::to_string(i + 1), star->transform(), kStar, 76,
                                      Text::Alignment::MiddleCenter, UiSkin::kAccent);
    lit->wrap = false;
    // Starts hidden, so the page opens with no star lit. FillStars receives these objects in order
    // from left to right.
    lit->gameObject()->SetActive(false);
    fills.push_back(lit->gameObject());
    stars.push_back(star);
  }
  Button* rate = UiBuilder::CreateButton("RateBtn", panel, "Rate now");
  PlaceButton(rate, {0.5f, 0}, {0, 60}, {300, UiSkin::kButtonHeight});
  Button* thanks = UiBuilder::CreateButton("ThankYouBtn", panel, "Thank you", UiSkin::kGood, UiSkin::kTextOnAccent);
  // Takes the same place as the rate button, so only one of the two should be active at a time.
  // The component gets both objects for that purpose.
  PlaceButton(thanks, {0.5f, 0}, {0, 60}, {300, UiSkin::kButtonHeight});
  Button* later = MakeCloseCross("Close", panel);
  Attach<RatePage>(f.page, [&](RatePage& p) {
    p.PopUp = f.popUp;
    p.FillStars = fills;
    p.RateBtn = rate->gameObject();
    p.ThankYouBtn = thanks->gameObject();
    p.Desc = desc;
    // StarClick counts from 1 while the lists count from 0: the last star has i = 4 and calls
    // StarClick(5). The index is captured by value because the loop variable is gone by the time
    // of a press.
    for (int i = 0; i < 5; ++i) OnClick(stars[i], &p, [i](RatePage& r) { r.StarClick(i + 1); });
    OnClick(rate, &p, [](RatePage& r) { r.RateClick(); });
    OnClick(thanks, &p, [](RatePage& r) { r.ThankYouClick(); });
    OnClick(later, &p, [](RatePage& r) { r.Close(); });
  });
}

void BuildShare(Transform* canvas) {
  PopUpFrame f = MakePopUpFrame("SharePage", canvas, "PopUp4", {640, 420}, "Share Dustmark");
  Transform* panel = f.popUp->transform();
  Text* desc = MakeLabel("Desc4", panel, "Tell your friends about Dustmark.", UiSkin::kBodySize, {0.5f, 1}, {0, -110},
                         {560, 120}, UiSkin::kText);
  Button* share = UiBuilder::CreateButton("ShareClick", panel, "Share");
  PlaceButton(share, {0.5f, 0}, {0, 60}, {300, UiSkin::kButtonHeight});
  Button* close = MakeCloseCross("CloseBtn2", panel);
  Attach<SharePage>(f.page, [&](SharePage& p) {
    p.PopUp = f.popUp;
    p.CloseBtn = close->gameObject();
    p.Desc = desc;
    OnClick(share, &p, [](SharePage& s) { s.ShareClick(); });
    OnClick(close, &p, [](SharePage& s) { s.Close(); });
  });
}

void BuildMenuAd(Transform* canvas) {
  // This page has its own dim layer and card because it needs no header band, unlike the pages
  // made with MakePopUpFrame. The final 0 gives the full-screen layer square corners.
  Image* dim = UiBuilder::CreatePanel("MenuAdPage", canvas, Color::Bytes(6, 8, 12, 190), 0);
  Image* card = UiBuilder::CreatePanel("MenuAdCard", dim->transform(), UiSkin::kPanel);
  RectOf(card->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {860, 590});
  Image* picture = UiBuilder::CreatePanel("MenuAdImg", card->transform(), Color::White(), UiSkin::kSmallRadius);
  RectOf(picture->gameObject())->Place({0.5f, 1}, {0, -20}, {800, 450});
  // Makes the whole picture pressable. It runs the same operation as the play button below.
  Button* click = picture->gameObject()->AddComponent<Button>();
  // A Button added by hand does not pass through UiBuilder::CreateButton, so the skin's state
  // colours are set here.
  click->colors = UiSkin::ButtonColors();
  Text* sponsored = MakeLabel("Sponsored", card->transform(), "Featured game", UiSkin::kSmallSize, {0, 0}, {30, 35},
                              {260, 40}, UiSkin::kTextDim);
  // MakeLabel centres its text, so the left alignment has to be set afterwards.
  sponsored->alignment = Text::Alignment::MiddleLeft;
  Button* play = UiBuilder::CreateButton("MenuAdClick", card->transform(), "Play now");
  PlaceButton(play, {1, 0}, {-30, 24}, {240, 64});
  Button* close = MakeCloseCross("CloseBtn3", card->transform());
  Attach<MenuAdPage>(dim->gameObject(), [&](MenuAdPage& p) {
    p.MenuAdImg = picture;
    p.CloseBtn = close->gameObject();
    OnClick(click, &p, [](MenuAdPage& m) { m.MenuAdClick(); });
    OnClick(play, &p, [](MenuAdPage& m) { m.MenuAdClick(); });
    OnClick(close, &p, [](MenuAdPage& m) { m.Close(); });
  });
}

void BuildLcMoreGames(Transform* canvas) {
  // A card in the lower right corner of the level-complete page, one tile showing at a time.
  Image* card = UiBuilder::CreatePanel("LCMoreGames", canvas, UiSkin::kPanel);
  RectOf(card->gameObject())->Place({1, 0}, {-30, 30}, {340, 250});
  MakeLabel("MoreGamesTitle", card->transform(), "More games", UiSkin::kSmallSize, {0.5f, 1}, {0, -24}, {300, 30},
            UiSkin::kTextDim);
  std::vector<Ref<Image>> tiles;
  std::vector<Button*> buttons;
  for (int i = 0; i < 3; ++i) {
    Image* tile = UiBuilder::CreatePanel("MGBtnClick" + std::to_string(i), card->transform(), Color::White(),
                                         UiSkin::kSmallRadius);
    // The three tiles are stacked in one place, so the component must leave just one of them
    // active.
    RectOf(tile->gameObject())->Place({0.5f, 0}, {0, 20}, {300, 167});
    Button* b = tile->gameObject()->AddComponent<Button>();
    b->colors = UiSkin::ButtonColors();
    tiles.push_back(tile);
    buttons.push_back(b);
  }
  // The component sits on the card itself. There is no dim layer, so the rest of the
  // level-complete page can still be pressed around it.
  Attach<LCMoreGames>(card->gameObject(), [&](LCMoreGames& p) {
    p.MGList = tiles;
    // Tile numbers start at 0, unlike the rating stars, and match the positions in MGList.
    for (int i = 0; i < 3; ++i) OnClick(buttons[i], &p, [i](LCMoreGames& m) { m.MGBtnClick(i); });
  });
}
}  // namespace

void BuildPromoCanvas(Transform* hub) {
  Canvas* canvas = UiBuilder::CreateCanvas("PromoCanvas", kPromoOrder);
  // Done before any page is built, so each page is already beneath the hub when Attach wakes its
  // component.
  canvas->transform()->SetParent(hub, false);
  Transform* root = canvas->transform();
  BuildLcMoreGames(root);
  BuildMenuAd(root);
  BuildRate(root);
  BuildShare(root);
  BuildCoinsAdded(root);
}

}  // namespace dm::content
