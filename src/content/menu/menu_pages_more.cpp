// The customisation page, the widgets several pages share (bars, price line, arrows, title
// bar), the settings page, the loading page and the purchase prompt.
#include <string>

#include "content/menu/menu_pages.h"
#include "content/menu/menu_ui.h"
#include "content/texts/text_lines.h"
#include "engine/core/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "frontend/loading_page.h"
#include "frontend/menu_manager.h"
#include "frontend/player_data.h"

namespace dm::content {

using namespace menu_ui;

namespace {

constexpr Color kDim = UiSkin::kTextDim;
const Color kCard = Color::Bytes(30, 35, 46, 228);
// Middle of the canvas's right edge, so offsets used with it have a negative x to move inwards.
constexpr Vector2 kRight{1, 0.5f};

// A dark plate behind the page title, as wide as the title: a white title over the
// showroom's lit wall poles is hard to read. Hidden while the title is empty (main page).
class TitlePlate : public Component {
 public:
  static constexpr float kMargin = 16;  // layout units either side of the letters
  Ref<Text> title;

  // Compares the title with the last measured one on each late update, so whoever changes the
  // title needs no call to the plate. A missing image or title leaves the plate as it is.
  void LateUpdate() override {
    auto* plate = GetComponent<Image>();
    if (!plate || !title) return;
    const bool shown = !title->text().empty();
    plate->SetEnabled(shown);
    // The width is measured again just when the text differs from sized_. Hiding the plate does
    // not clear sized_: if the same title comes back after an empty one, the width set earlier
    // still fits. A change of font size alone would not be noticed here.
    if (!shown || title->text() == sized_) return;
    sized_ = title->text();
    RectTransform* rect = GetComponent<RectTransform>();
    // A title 200 units wide gives a plate of 200 + 2 * 16 = 232. The height is read back and
    // kept, so it stays what the builder placed.
    rect->SetSizeDelta({title->preferredWidth() + 2 * kMargin, rect->sizeDelta().y});
  }

 private:
  std::string sized_;  // the title the plate was last sized to
};

// A row of choice buttons: a swatch (or a name) with its price label under it.
template <class Item>
void ChoiceRow(const std::string& title, const std::string& op, Transform* parent, float y, std::vector<Item>& items,
               MenuManager& menu, void (MenuManager::*select)(int), bool swatches) {
  // Makes one button for each item in the vector at this moment, so the vector has to be filled
  // before the page is built; an empty one leaves just the row title.
  Label(title + "Label", parent, title, UiSkin::kSmallSize - 2, {0, 1}, {22, y - 16}, {120, 30}, UiSkin::kAccent);
  // Swatches advance by 106 units and named buttons by 200, starting at 150. There is no wrapping:
  // on the 1000-unit card eight swatches end at 150 + 8 * 106 - 10 = 988, and four named buttons
  // at 940, so longer lists need a new layout.
  const float width = swatches ? 96 : 190;
  const float step = width + 10;
  float x = 150;
  for (Item& item : items) {
    const int id = item.ID;
    Color face = UiSkin::kPanelLight;
    // The compile-time test keeps item.swatch out of the instantiation for item types other than
    // VisualUpgrade, which need not have that member. The run-time test inside leaves id 0 on the
    // plain panel colour, with its name on the button instead of a swatch.
    if constexpr (std::is_same_v<Item, VisualUpgrade>) {
      if (swatches && id != 0) face = item.swatch;
    }
    // The object name is the operation plus the id, for example SelectBodyColor3. The handler
    // captures the id by value and passes it to the chosen member function, so a press depends on
    // the item's ID, not on its position in the row.
    Button* b = OpButton(op + std::to_string(id), parent, swatches && id != 0 ? "" : item.name, {0, 1}, {x, y}, {width, 46},
                         &menu, [select, id](MenuManager& m) { (m.*select)(id); }, face, UiSkin::kText,
                         UiSkin::kSmallSize - 4);
    // The label is stored in the item itself, which is why the items come in by non-const
    // reference: a copy of the vector would leave the menu's own records without their price
    // label. It starts empty.
    item.priceText = Label("Price", b->transform(), "", UiSkin::kSmallSize - 6, {0.5f, 0}, {0, -26}, {width, 22},
                           Color::Bytes(255, 214, 110), Text::Alignment::MiddleCenter);
    // A coloured swatch has a blank face, so its name goes above the button. The name box is width
    // + 8 = 104 units, just under the step of 106, so neighbouring names do not overlap.
    if (swatches && id != 0) {
      Label("Name", b->transform(), item.name, UiSkin::kSmallSize - 8, {0.5f, 1}, {0, 20}, {width + 8, 20}, kDim,
            Text::Alignment::MiddleCenter);
    }
    x += step;
  }
}

// Captions share one column: from x 36 and 220 wide they end at 256, short of the settings
// controls that start at 270.
Text* Caption(Transform* card, const std::string& name, const std::string& text, float y) {
  return Label(name, card, text, UiSkin::kSmallSize, {0, 1}, {36, y}, {220, 64}, kDim);
}

}  // namespace

// Builds the three choice rows from the menu's item lists, then the buttons beside them. The lists
// must already be filled, and must not be replaced afterwards without building the rows again, as
// their items hold the price labels.
void BuildCustomizePage(MenuManager& menu, Transform* canvas) {
  GameObject* page = Page("customizePanel", canvas);
  menu.customizePanel = page;
  Transform* p = page->transform();
  Image* card = Card("ChoicesCard", p, {0, 0}, {30, 14}, {1000, 292}, kCard);
  Transform* c = card->transform();
  // The paint row gets a node of its own so that it can be shown or hidden without the rims and
  // kits, which sit directly on the card.
  GameObject* paints = UiBuilder::CreateNode("colorsPanel", c);
  // Stretched over the card, the node gives the paint row the same origin as the other two, so the
  // three y values can be compared directly.
  RectOf(paints)->Stretch();
  menu.colorsPanel = paints;
  ChoiceRow("PAINT", "SelectBodyColor", paints->transform(), -34, menu.bodyColors, menu, &MenuManager::SelectBodyColor, true);
  // Rows are 92 units apart: a button is 46 high, and the rest is needed for the price below it
  // and the swatch names of the next row above.
  ChoiceRow("RIMS", "SelectRims", c, -126, menu.rimColors, menu, &MenuManager::SelectRims, true);
  ChoiceRow("KIT", "SelectUpgrade", c, -218, menu.performance, menu, &MenuManager::SelectUpgrade, false);

  // BUY and APPLY occupy the same rectangle, so they are meant to be visible one at a time. Both
  // are created visible here; the choice between them is made through the two menu fields.
  menu.buy = OpButton("buy", p, "BUY", kRight, {-30, 40}, {190, 76}, &menu, [](MenuManager& m) { m.Buy(); });
  menu.apply = OpButton("apply", p, "APPLY", kRight, {-30, 40}, {190, 76}, &menu,
                        [](MenuManager& m) { m.ApplyCustomization(); }, UiSkin::kGood, UiSkin::kTextOnAccent);
  Label("CartHint", p, "Bought paint, rims and kits stay on your truck.", UiSkin::kSmallSize - 4, kRight, {-30, -40},
        {210, 70}, kDim, Text::Alignment::UpperRight);
  OpButton("Back3", p, "BACK", kRight, {-30, -190}, {190, 64}, &menu, [](MenuManager& m) { m.Back(); }, kCard,
           UiSkin::kText);
}

// Parents these widgets to the canvas and not to a page, so hiding a page panel does not hide
// them. Each one that has to come and go needs its own menu field for that.
void BuildSharedWidgets(MenuManager& menu, Transform* canvas) {
  // The four bars, on the vehicle and customisation pages.
  Image* stats = Card("vehicleStats", canvas, {0, 1}, {30, -224}, {360, 180}, kCard);
  menu.vehicleStats = stats->gameObject();
  // These three arrays run in parallel: caption, target field and object name at one index belong
  // to the same bar. Reordering one alone would put a value under the wrong caption.
  const char* names[] = {"SPEED", "ACCELERATION", "HANDLING", "BRAKING"};
  Ref<Image>* bars[] = {&menu.speed, &menu.accel, &menu.handling, &menu.braking};
  const char* fields[] = {"speed", "accel", "handling", "braking"};
  for (int i = 0; i < 4; ++i) {
    // The captions start at -14, -55, -96 and -137. The last track begins 22 lower, at -159, and
    // is 12 high, so it ends at -171, inside the card's 180.
    const float y = -14 - static_cast<float>(i) * 41;
    Label(std::string(names[i]) + "Label", stats->transform(), names[i], UiSkin::kSmallSize - 6, {0, 1}, {22, y},
          {300, 22}, kDim);
    Image* track = Card("Track", stats->transform(), {0, 1}, {22, y - 22}, {316, 12}, UiSkin::kTrack, 6);
    track->raycastTarget = false;
    Image* fill = UiBuilder::CreateFillImage(fields[i], track->transform(), UiSkin::kAccent, Image::FillMethod::Horizontal, 0);
    fill->cornerRadius = 7;
    fill->raycastTarget = false;
    RectOf(fill)->Stretch();
    *bars[i] = fill;
  }

  // The price line of the vehicle and customisation pages, with the lock and the cart.
  menu.itemPrice = Label("itemPrice", canvas, "", 34, kRight, {-30, 140}, {160, 56}, Color::Bytes(255, 214, 110),
                         Text::Alignment::MiddleRight);
  // Without wrapping, a long price stays on one line instead of breaking inside the 160-unit box.
  menu.itemPrice->wrap = false;
  Image* lock = Card("locked", canvas, kRight, {-196, 140}, {40, 50}, UiSkin::kAccent, 0);
  // The 40 by 50 card keeps the 4:5 shape of the 64 by 80 picture; other proportions would distort
  // it. The cart below does the same, with 50 by 45 for 80 by 72.
  lock->sprite = PadlockPicture();
  lock->raycastTarget = false;
  // Lock and cart share one position and both start hidden. The image is disabled, not the object,
  // so showing one means enabling the image again.
  lock->SetEnabled(false);
  menu.locked = lock;
  Image* cart = Card("cart", canvas, kRight, {-196, 140}, {50, 45}, UiSkin::kText, 0);
  cart->sprite = CartPicture();
  cart->raycastTarget = false;
  cart->SetEnabled(false);
  menu.cart = cart;

  // The arrows of the vehicle and track pages, either side of the truck or the picture.
  menu.prevArrow = OpButton("prevArrow", canvas, "<", {0.5f, 0.5f}, {-180, 40}, {64, 120}, &menu,
                            [](MenuManager& m) { m.PreviousArrow(); }, Color::Bytes(20, 24, 32, 200), UiSkin::kAccent, 54);
  menu.nextArrow = OpButton("nextArrow", canvas, ">", {0.5f, 0.5f}, {378, 40}, {64, 120}, &menu,
                            [](MenuManager& m) { m.NextArrow(); }, Color::Bytes(20, 24, 32, 200), UiSkin::kAccent, 54);

  // The title bar: the page's name, the balance and the settings button, over every page.
  Image* plate = Card("menuStatePlate", canvas, {0, 1}, {30 - TitlePlate::kMargin, -18}, {0, 60},
                      Color::Bytes(20, 24, 32, 200));
  plate->raycastTarget = false;
  menu.menuState = Label("menuState", canvas, "", 40, {0, 1}, {30, -18}, {640, 60});
  plate->gameObject()->AddComponent<TitlePlate>()->title = menu.menuState;
  menu.playerCurrency = CoinChip("CoinChip", "playerCurrency", canvas, {1, 1}, {-118, -20}, 240);
  // Calls the same operation as the DONE button on the settings page, so a change to Settings()
  // affects both.
  OpButton("Settings", canvas, "\xE2\x9A\x99", {1, 1}, {-30, -18}, {72, 64}, &menu, [](MenuManager& m) { m.Settings(); },
           Color::Bytes(20, 24, 32, 220), UiSkin::kText, 38);
}

// The full-screen dimmer is the panel the menu holds, with the card as its child, so switching one
// object shows or hides the whole page.
void BuildSettingsPage(MenuManager& menu, Transform* canvas) {
  Image* dim = UiBuilder::CreatePanel("settingsPanel", canvas, Color::Bytes(8, 10, 14, 170), 0);
  RectOf(dim)->Stretch();
  menu.settingsPanel = dim->gameObject();
  Image* card = Card("SettingsCard", dim->transform(), {0.5f, 0.5f}, {0, -10}, {820, 600}, UiSkin::kPanel);
  Transform* c = card->transform();
  Label("SettingsTitle", c, "SETTINGS", 40, {0, 1}, {36, -22}, {400, 56});
  menu.Settings_Currency = CoinChip("SettingsCoins", "Settings_Currency", c, {1, 1}, {-30, -24}, 220);

  Caption(c, "NameLabel", "DRIVER NAME", -100);
  InputField* name = UiBuilder::CreateInputField("playerName", c, "Your name");
  RectOf(name)->Place({0, 1}, {270, -100}, {500, 64});
  name->characterLimit = 16;
  menu.playerName = name;

  Caption(c, "VolumeLabel", "VOLUME", -180);
  Slider* volume = UiBuilder::CreateSlider("masterVolume", c, 1);
  // Placed 12 units below the caption's y, because the slider is 40 high against the caption's 64:
  // (64 - 40) / 2 = 12 centres it on the line. The 56-high toggles are lowered by 4 for the same
  // reason.
  RectOf(volume)->Place({0, 1}, {270, -192}, {500, 40});
  menu.masterVolume = volume;

  Caption(c, "GraphicsLabel", "GRAPHICS", -260);
  Dropdown* graphics = UiBuilder::CreateDropdown("graphicLevel", c, {"Low", "Medium", "High"});
  RectOf(graphics)->Place({0, 1}, {270, -260}, {500, 64});
  menu.graphicLevel = graphics;

  Caption(c, "SteeringLabel", "STEERING", -340);
  // Object names, labels and menu fields match by index, so a new steering mode needs an entry in
  // all three arrays and a higher loop count.
  const char* modes[] = {"mobileTouchSteer", "mobileTiltSteer", "mobileSteeringWheel"};
  const char* modeLabels[] = {"Touch", "Tilt", "Wheel"};
  Ref<Toggle>* toggles[] = {&menu.mobileTouchSteer, &menu.mobileTiltSteer, &menu.mobileSteeringWheel};
  for (int i = 0; i < 3; ++i) {
    Toggle* t = UiBuilder::CreateToggle(modes[i], c, modeLabels[i]);
    // The toggles start at 270, 440 and 610, so the last ends at 770, level with the 500-wide
    // controls above.
    RectOf(t)->Place({0, 1}, {270 + static_cast<float>(i) * 170, -344}, {160, 56});
    *toggles[i] = t;
  }
  Caption(c, "ThrottleLabel", "THROTTLE", -420);
  Toggle* autoAccel = UiBuilder::CreateToggle("mobileAutoAcceleration", c, "Accelerate automatically");
  RectOf(autoAccel)->Place({0, 1}, {270, -424}, {500, 56});
  menu.mobileAutoAcceleration = autoAccel;

  OpButton("privacyPolicy", c, "PRIVACY POLICY", {0, 0}, {36, 30}, {260, 64}, &menu, [](MenuManager& m) { m.privacyPolicy(); },
           UiSkin::kPanelLight, UiSkin::kText, UiSkin::kSmallSize);
  OpButton("Settings2", c, "DONE", {1, 0}, {-30, 30}, {220, 72}, &menu, [](MenuManager& m) { m.Settings(); });
  // Hidden only after it is complete; the menu fields already point at the widgets, so they can be
  // reached while the page is closed.
  dim->gameObject()->SetActive(false);
}

void BuildLoadingPage(MenuManager& menu, Transform* canvas) {
  Image* page = UiBuilder::CreatePanel("loadingPanel", canvas, UiSkin::kBackground, 0);
  RectOf(page)->Stretch();
  Transform* p = page->transform();
  Image* band = UiBuilder::CreatePanel("Band", p, Color::Bytes(242, 163, 58, 30), 0);
  RectOf(band)->Place({0.5f, 0.5f}, {0, 60}, {1400, 220});
  band->raycastTarget = false;
  Label("LoadingTitle", p, "LOADING", 72, {0.5f, 0.5f}, {0, 110}, {800, 90}, UiSkin::kText, Text::Alignment::MiddleCenter);
  Label("LoadingSub", p, "Warming up the engines", UiSkin::kBodySize, {0.5f, 0.5f}, {0, 40}, {800, 40}, UiSkin::kAccent,
        Text::Alignment::MiddleCenter);

  Image* hintCard = Card("HintCard", p, {0.5f, 0}, {0, 150}, {900, 120}, UiSkin::kPanel);
  Label("HintTitle", hintCard->transform(), "TIP", UiSkin::kSmallSize - 4, {0.5f, 1}, {0, -12}, {800, 24},
        UiSkin::kAccent, Text::Alignment::MiddleCenter);
  Text* hint = Label("Hint_txt", hintCard->transform(), "", UiSkin::kBodySize - 2, {0.5f, 1}, {0, -40}, {840, 70},
                     UiSkin::kText, Text::Alignment::UpperCenter);
  Image* track = Card("LoadingTrack", p, {0.5f, 0}, {0, 80}, {900, 22}, UiSkin::kTrack, 11);
  Image* bar = UiBuilder::CreateFillImage("loadingBar", track->transform(), UiSkin::kAccent, Image::FillMethod::Horizontal, 0);
  bar->cornerRadius = 11;
  RectOf(bar)->Stretch();
  menu.loadingBar = bar;

  // Switched off before LoadingPage is added, so the component joins an inactive object and
  // receives its label and hints before the page is first shown.
  page->gameObject()->SetActive(false);
  auto* loading = page->gameObject()->AddComponent<LoadingPage>();
  loading->Hint_txt = hint;
  loading->HelpText = LoadingHints();
  menu.loadingPanel = page->gameObject();
}

// Leaves title and message empty, since one prompt serves different purchases; whatever opens it
// has to set both texts as well as the two buttons.
void BuildPrompt(MenuManager& menu, Transform* canvas) {
  Image* dim = UiBuilder::CreatePanel("promptPanel", canvas, Color::Bytes(8, 10, 14, 190), 0);
  RectOf(dim)->Stretch();
  Image* card = Card("PromptCard", dim->transform(), {0.5f, 0.5f}, {0, 0}, {660, 350}, UiSkin::kPanel);
  Card("PromptBand", card->transform(), {0.5f, 1}, {0, 0}, {660, 8}, UiSkin::kAccent, 4)->raycastTarget = false;
  menu.promptTitle = Label("promptTitle", card->transform(), "", 36, {0.5f, 1}, {0, -34}, {600, 50}, UiSkin::kAccent,
                           Text::Alignment::MiddleCenter);
  menu.promptText = Label("promptText", card->transform(), "", UiSkin::kBodySize, {0.5f, 1}, {0, -100}, {580, 110},
                          UiSkin::kText, Text::Alignment::UpperCenter);
  // The buttons are wired by the purchase that opens the prompt.
  Button* accept = UiBuilder::CreateButton("accept", card->transform(), "OK");
  // OK and CANCEL are 240 wide and centred 150 units either side of the middle, which leaves a gap
  // of 60 between them.
  RectOf(accept)->Place({0.5f, 0}, {150, 32}, {240, 76});
  Button* cancel = UiBuilder::CreateButton("cancel", card->transform(), "CANCEL", UiSkin::kPanelLight, UiSkin::kText);
  RectOf(cancel)->Place({0.5f, 0}, {-150, 32}, {240, 76});
  menu.accept = accept;
  menu.cancel = cancel;
  menu.promptPanel = dim->gameObject();
  dim->gameObject()->SetActive(false);
}

}  // namespace dm::content
