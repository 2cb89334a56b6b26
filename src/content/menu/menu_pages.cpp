// The main page, the vehicle page (showroom card, spec cards, picker icons, its buttons) and
// the track page (level card with the selectors, the preview picture, launch and purchase).
#include "content/menu/menu_pages.h"

#include <cstdio>

#include "content/menu/menu_ui.h"
#include "engine/core/game_object.h"
#include "frontend/menu_manager.h"
#include "frontend/player_data.h"
#include "frontend/selection_icon.h"
#include "frontend/vehicle_selection_script.h"

namespace dm::content {

using namespace menu_ui;

namespace {

// Builds the main, vehicle and track pages of the menu under a given canvas. Each function creates
// its page, stores the page and the parts that change in MenuManager, and leaves texts that depend
// on the player's state empty for later. Buttons carry no logic of their own: they call an
// operation of MenuManager, or the OnClick of a SelectionIcon for the truck picker. The vehicle
// page follows the order of the truck list throughout, so a truck's index also finds its spec card
// and its icon.
constexpr Color kDim = UiSkin::kTextDim;
const Color kCard = Color::Bytes(30, 35, 46, 228);

// The right-hand column every page with buttons shares: slots from the middle of the screen.
constexpr Vector2 kRight{1, 0.5f};
// Distance from the right edge of the screen; negative because the column is anchored to that
// edge.
constexpr float kColumnX = -30;
constexpr Vector2 kColumnButton{190, 76};

// Only height and vertical position vary between the column's buttons. Width and x are fixed here,
// so the buttons of different pages stay in line when the player moves from one to the next.
Button* ColumnButton(const std::string& name, Transform* parent, const std::string& label, float y, MenuManager& menu,
                     std::function<void(MenuManager&)> op, Color color = UiSkin::kAccent,
                     Color text = UiSkin::kTextOnAccent, float height = 76) {
  return OpButton(name, parent, label, kRight, {kColumnX, y}, {kColumnButton.x, height}, &menu, std::move(op), color, text);
}

}  // namespace

// The card on the left holds the ways into a race and the coin offer; the three side buttons hang
// on the page itself, at the lower right.
void BuildMainPage(MenuManager& menu, Transform* canvas) {
  GameObject* page = Page("mainPanel", canvas);
  menu.mainPanel = page;
  Image* card = Card("MainCard", page->transform(), {0, 1}, {30, -14}, {470, 560}, kCard);
  Transform* c = card->transform();
  Label("Logo", c, "DUSTMARK", 70, {0.5f, 1}, {0, -26}, {430, 86}, UiSkin::kText, Text::Alignment::MiddleCenter);
  Label("Strapline", c, "ARCADE TRUCK RACING", UiSkin::kSmallSize, {0.5f, 1}, {0, -110}, {430, 30}, UiSkin::kAccent,
        Text::Alignment::MiddleCenter);
  Card("Rule", c, {0.5f, 1}, {0, -152}, {380, 3}, UiSkin::kAccent, 1)->raycastTarget = false;

  OpButton("VehicleSelect", c, "PLAY", {0.5f, 1}, {0, -180}, {400, 96}, &menu, [](MenuManager& m) { m.VehicleSelect(); },
           UiSkin::kAccent, UiSkin::kTextOnAccent, 44);
  Button* quick = OpButton("quickrace", c, "QUICK RACE", {0.5f, 1}, {0, -296}, {400, 78}, &menu,
                           [](MenuManager& m) { m.quickrace(); }, UiSkin::kPanelLight, UiSkin::kText);
  // The lock over the quick race until level 5 is open; creation lifts it.
  Image* lock = UiBuilder::CreatePanel("QuickLock", quick->transform(), Color::Bytes(14, 16, 22, 215), UiSkin::kCornerRadius);
  // The padlock and the text are children of the lock panel, so switching off the one object
  // stored in QuickLock removes them all.
  Image* padlock = UiBuilder::CreatePanel("Padlock", lock->transform(), UiSkin::kAccent, 0);
  padlock->sprite = PadlockPicture();
  RectOf(padlock)->Place({0, 0.5f}, {28, 0}, {36, 45});
  Label("QuickLockText", lock->transform(), "Opens at level 5", UiSkin::kSmallSize, {0, 0.5f}, {84, 0}, {300, 40}, kDim);
  menu.QuickLock = lock->gameObject();
  // The amount is plain label text. Nothing here sets what ShowRewarded pays, so the two have to
  // be kept in step by hand.
  OpButton("ShowRewarded", c, "FREE 1,000 COINS", {0.5f, 1}, {0, -392}, {400, 78}, &menu,
           [](MenuManager& m) { m.ShowRewarded(); }, UiSkin::kGood, UiSkin::kTextOnAccent);
  Label("RewardedHint", c, "Watch a short video for a coin boost", UiSkin::kSmallSize - 2, {0.5f, 1}, {0, -480},
        {430, 30}, kDim, Text::Alignment::MiddleCenter);

  // Three parallel arrays: the same index gives a button's name, label and operation, so entries
  // must be added or moved in all of them, and the loop's count with them.
  const char* names[] = {"MoreGames", "Achievments", "LeaderBoard"};
  const char* labels[] = {"MORE GAMES", "ACHIEVEMENTS", "LEADERBOARD"};
  std::function<void(MenuManager&)> ops[] = {[](MenuManager& m) { m.MoreGames(); },
                                             [](MenuManager& m) { m.Achievments(); },
                                             [](MenuManager& m) { m.LeaderBoard(); }};
  for (int i = 0; i < 3; ++i) {
    // Counts back from the right edge in steps of 226, a width of 214 plus a gap of 12: x is -482,
    // -256 and -30, so the last button keeps the margin.
    OpButton(names[i], page->transform(), labels[i], {1, 0}, {-30 - static_cast<float>(2 - i) * 226, 30}, {214, 66}, &menu,
             ops[i], UiSkin::kPanel, UiSkin::kText, UiSkin::kSmallSize);
  }
}

// Expects the trucks in the order the rest of the menu indexes them, as only the position in this
// list links a truck to its card and icon.
void BuildVehiclePage(MenuManager& menu, Transform* canvas, const std::vector<TruckSettings>& trucks) {
  GameObject* page = Page("vehicleSelectPanel", canvas);
  menu.vehicleSelectPanel = page;
  Transform* p = page->transform();

  Image* card = Card("VehicleCard", p, {0, 1}, {30, -96}, {360, 120}, kCard);
  menu.DummyVehicleNameText = Label("DummyVehicleNameText", card->transform(), "", 40, {0, 1}, {22, -14}, {320, 56});
  menu.vehicleName = Label("vehicleName", card->transform(), "", UiSkin::kSmallSize - 2, {0, 1}, {22, -70}, {320, 34}, kDim);

  // One spec card per truck; the showroom shows the current one.
  for (const TruckSettings& t : trucks) {
    Image* spec = Card("Spec_" + t.resourceName, p, {0, 1}, {30, -414}, {360, 120}, kCard);
    // Fixed buffers are enough because snprintf cuts a longer text, such as a long style name,
    // instead of writing past the end.
    char line1[96], line2[96];
    std::snprintf(line1, sizeof line1, "Top speed %.0f mph   %d gears", t.topSpeed, t.numberOfGears);
    // The cast drops any fraction of the mass, so 2350.9 is written as 2350. substr(1) takes off
    // the first character of BalanceText's result and would throw on an empty string. The
    // temporary string lives until snprintf returns, which keeps c_str() valid.
    std::snprintf(line2, sizeof line2, "%s kg   %s", BalanceText(static_cast<int>(t.mass)).substr(1).c_str(), t.style.c_str());
    Label("Title", spec->transform(), "SPECS", UiSkin::kSmallSize - 4, {0, 1}, {22, -12}, {320, 26}, UiSkin::kAccent);
    Label("Line1", spec->transform(), line1, UiSkin::kSmallSize, {0, 1}, {22, -42}, {320, 30});
    Label("Line2", spec->transform(), line2, UiSkin::kSmallSize, {0, 1}, {22, -76}, {320, 30});
    spec->gameObject()->SetActive(false);
    // Appended in list order, so Specs[i] describes trucks[i]. All cards share one place and start
    // hidden; two active ones would overlap.
    menu.Specs.emplace_back(spec->gameObject());
  }

  // The picker: one page of icons along the bottom, under the truck.
  GameObject* picker = UiBuilder::CreateNode("VehiclePicker", p);
  RectOf(picker)->Place({0.5f, 0}, {60, 20}, {810, 96});
  GameObject* season = UiBuilder::CreateNode("season1", picker->transform());
  RectOf(season)->Stretch();
  auto* pages = picker->AddComponent<VehicleSelectionScript>();
  // All icons go on a single page, whatever their number.
  pages->allPages.emplace_back(season);
  const int count = static_cast<int>(trucks.size());
  for (int i = 0; i < count; ++i) {
    const TruckSettings& t = trucks[static_cast<size_t>(i)];
    // Centres the row of icons for any count. With six trucks x runs from -335 to 335, and with
    // half an icon added it reaches 397, inside the picker's half width of 405. A seventh would
    // reach 464 and stick out.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 134;
    Button* icon = UiBuilder::CreateButton("UpdateCar" + std::to_string(i), season->transform(), "", UiSkin::kPanel);
    RectOf(icon)->Place({0.5f, 0.5f}, {x, 0}, {124, 86});
    Image* stripe = UiBuilder::CreatePanel("Paint", icon->transform(), t.bodyColor, 6);
    RectOf(stripe)->Place({0.5f, 1}, {0, -10}, {100, 26});
    // Decoration lying on the icon must not catch the pointer, or it would stand between the click
    // and the button. The highlight and the padlock are set the same way.
    stripe->raycastTarget = false;
    Text* label = Label("Name", icon->transform(), t.displayName, UiSkin::kSmallSize - 6, {0.5f, 0}, {0, 12}, {116, 30},
                        UiSkin::kText, Text::Alignment::MiddleCenter);
    // Shrinks a long truck name down to size 12 so that it fits the icon.
    label->bestFit = true;
    label->minSize = 12;
    label->maxSize = UiSkin::kSmallSize - 6;
    Image* high = UiBuilder::CreatePanel("Highlite", icon->transform(), UiSkin::kAccent, 3);
    RectOf(high)->Place({0.5f, 0}, {0, -8}, {104, 6});
    high->raycastTarget = false;
    Image* lock = UiBuilder::CreatePanel("Lock", icon->transform(), UiSkin::kAccent, 0);
    lock->sprite = PadlockPicture();
    lock->raycastTarget = false;
    RectOf(lock)->Place({1, 1}, {-6, -6}, {22, 28});
    auto* selection = icon->gameObject()->AddComponent<SelectionIcon>();
    // Holds the truck's index, counted from 0, in spite of the field's name.
    selection->LevelNum = i;
    // The padlock and the highlight are both left switched on here; the icon gets hold of them so
    // that they can be switched per truck.
    selection->Lock = lock->gameObject();
    selection->Highlite = high->gameObject();
    // The listener keeps a Ref and tests it, so a click that arrives after the icon is destroyed
    // is ignored.
    Ref<SelectionIcon> ref = selection;
    icon->onClick.AddListener([ref] {
      if (ref) ref->OnClick();
    });
  }

  // Buying and customising share the slot at 40, so just one of the two buttons should be active
  // for the truck on show.
  menu.buyVehicleButton = ColumnButton("buyVehicleButton", p, "BUY", 40, menu, [](MenuManager& m) { m.Buy(); });
  menu.customizeButton = ColumnButton("customizeButton", p, "CUSTOMISE", 40, menu, [](MenuManager& m) { m.Customize(); },
                                      UiSkin::kPanelLight, UiSkin::kText);
  ColumnButton("TrackSelect", p, "NEXT", -70, menu, [](MenuManager& m) { m.TrackSelect(); }, UiSkin::kGood,
               UiSkin::kTextOnAccent, 96);
  ColumnButton("Back", p, "BACK", -190, menu, [](MenuManager& m) { m.Back(); }, kCard, UiSkin::kText, 64);
}

// The card on the left shows the level and its settings, the picture stands in the middle, and the
// column on the right buys or starts it.
void BuildTrackPage(MenuManager& menu, Transform* canvas) {
  GameObject* page = Page("trackSelectPanel", canvas);
  menu.trackSelectPanel = page;
  Transform* p = page->transform();
  // Created first so that it lies behind everything else on the page, and stretched to cover what
  // is behind the menu.
  Image* back = UiBuilder::CreatePanel("Backdrop", p, UiSkin::kBackground, 0);
  RectOf(back)->Stretch();
  Image* band = UiBuilder::CreatePanel("Band", p, Color::Bytes(242, 163, 58, 16), 0);
  RectOf(band)->Place({0.5f, 0.5f}, {100, 40}, {1400, 320});
  band->raycastTarget = false;

  Image* card = Card("LevelCard", p, {0, 1}, {30, -96}, {390, 600}, kCard);
  Transform* c = card->transform();
  Label("LevelLabel", c, "LEVEL", UiSkin::kSmallSize - 4, {0, 1}, {24, -16}, {120, 26}, UiSkin::kAccent);
  menu.trackLength = Label("trackLength", c, "", 52, {0, 1}, {24, -40}, {120, 60});
  menu.trackName = Label("trackName", c, "", 34, {0, 1}, {24, -104}, {350, 48});

  // One selector line: its caption, the MenuManager field that receives the value text, and the
  // operation its two buttons call with -1 or +1.
  struct Row {
    const char* label;
    const char* op;
    Ref<Text>* field;
    const char* fieldName;
    void (MenuManager::*adjust)(int);
  };
  const Row rows[] = {{"RACE", "AdjustRaceType", &menu.raceType, "raceType", &MenuManager::AdjustRaceType},
                      {"LAPS", "AdjustLaps", &menu.lapCount, "lapCount", &MenuManager::AdjustLaps},
                      {"OPPONENTS", "AdjustAiCount", &menu.aiCount, "aiCount", &MenuManager::AdjustAiCount},
                      {"DIFFICULTY", "AdjustAiDifficulty", &menu.aiDifficultyText, "aiDifficultyText",
                       &MenuManager::AdjustAiDifficulty}};
  // Runs down the card as a cursor. The four selectors sit at -168, -240, -312 and -384, which
  // leaves y at -456; the lines below are placed relative to that, so another selector pushes them
  // down by 72.
  float y = -168;
  for (const Row& row : rows) {
    Label(std::string(row.label) + "Label", c, row.label, UiSkin::kSmallSize - 4, {0, 1}, {24, y}, {200, 24}, kDim);
    *row.field = Label(row.fieldName, c, "", UiSkin::kBodySize, {0, 1}, {24, y - 24}, {240, 36});
    // Copied out of the row because the buttons outlive this function and its table; the listeners
    // capture the member pointer by value.
    auto adjust = row.adjust;
    OpButton(std::string(row.op) + "-1", c, "-", {1, 1}, {-74, y - 4}, {52, 52}, &menu,
             [adjust](MenuManager& m) { (m.*adjust)(-1); }, UiSkin::kPanelLight, UiSkin::kText, 34);
    OpButton(std::string(row.op) + "+1", c, "+", {1, 1}, {-16, y - 4}, {52, 52}, &menu,
             [adjust](MenuManager& m) { (m.*adjust)(+1); }, UiSkin::kPanelLight, UiSkin::kText, 34);
    y -= 72;
  }
  Card("Rule", c, {0.5f, 1}, {0, y + 2}, {340, 2}, UiSkin::kPanelLight, 1)->raycastTarget = false;
  Label("RewardLabel", c, "WIN REWARD", UiSkin::kSmallSize - 4, {0, 1}, {24, y - 12}, {170, 24}, kDim);
  menu.Levelrewardtxt = Label("Levelrewardtxt", c, "", UiSkin::kBodySize, {0, 1}, {24, y - 36}, {170, 36},
                              Color::Bytes(255, 214, 110));
  Label("BestLabel", c, "BEST LAP", UiSkin::kSmallSize - 4, {0, 1}, {200, y - 12}, {170, 24}, kDim);
  menu.bestTime = Label("bestTime", c, "", UiSkin::kBodySize, {0, 1}, {200, y - 36}, {170, 36});
  Label("CoinsLabel", c, "YOUR COINS", UiSkin::kSmallSize - 4, {0, 1}, {24, y - 86}, {170, 24}, kDim);
  menu.LS_Currency = Label("LS_Currency", c, "", UiSkin::kBodySize, {0, 1}, {24, y - 110}, {340, 36},
                           Color::Bytes(255, 214, 110));

  Image* frame = Card("PreviewFrame", p, {0.5f, 0.5f}, {100, 40}, {480, 280}, UiSkin::kPanelLight, 10);
  // White leaves the picture's own colours untinted. The picture is 24 smaller than the frame each
  // way, which shows as a border of 12.
  Image* preview = UiBuilder::CreatePanel("trackImage", frame->transform(), Color::White(), 4);
  RectOf(preview)->Place({0.5f, 0.5f}, {0, 0}, {456, 256});
  preview->raycastTarget = false;
  menu.trackImage = preview;

  // Calls the same Buy as the vehicle page. No argument says which page was clicked, so that has
  // to come from the menu's own state.
  menu.buyTrackButton = ColumnButton("buyTrackButton", p, "BUY TRACK", 40, menu, [](MenuManager& m) { m.Buy(); });
  // Looked up before the price label is added below, so the text found here is the button's
  // caption and not the price.
  if (Text* label = menu.buyTrackButton->gameObject()->GetComponentInChildren<Text>(true)) {
    // The inset of 26 makes room for the price line at the button's lower edge.
    RectOf(label)->Stretch(8, 26, 8, 0);
    label->fontSize = UiSkin::kSmallSize + 2;
  }
  // A child of the button, so the price disappears together with it once the track needs no
  // buying.
  menu.trackPrice = Label("trackPrice", menu.buyTrackButton->transform(), "", UiSkin::kSmallSize, {0.5f, 0}, {0, 6}, {170, 30},
                          UiSkin::kTextOnAccent, Text::Alignment::MiddleCenter);
  menu.playButton = ColumnButton("Play", p, "RACE", -70, menu, [](MenuManager& m) { m.Play(); }, UiSkin::kGood,
                                 UiSkin::kTextOnAccent, 96);
  // Named apart from the vehicle page's Back, though both call the same operation.
  ColumnButton("Back2", p, "BACK", -190, menu, [](MenuManager& m) { m.Back(); }, kCard, UiSkin::kText, 64);
}

}  // namespace dm::content
