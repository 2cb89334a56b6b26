// The race display's panels: starting grid and countdown, pause, failed (with the knock-out
// hint), complete with results, drift results and reward, replay, the nitro offer and help.
#include "content/hud/race_display_builder.h"
#include "content/hud/race_display_widgets.h"
#include "content/texts/text_lines.h"
#include "engine/core/component.h"

namespace dm::content::race_display {

namespace {

// Builds the race display's panels on one canvas and stores what the display later needs in the
// fields of RaceUI. BuildPanels runs the builders in a fixed order, and that order decides what is
// drawn over what. Each builder creates a page, fills it with labels and cards, and gives its
// buttons small functions that call back into RaceUI. Texts that depend on the race start empty.
// The hint, the drift results, the medals, the nitro offer and the help page are switched off
// here; the other panels keep the state they were created in.
constexpr Vector2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0};
// Racer rows below the header. A row's place in ui.raceResults is one less than its index in the
// table, since index 0 is the header.
constexpr int kResultRows = 6;
constexpr Vector2 kButton{230, 68};

// The panel itself is a bare stretched node without an image, so only the band at the top covers
// the track.
void BuildGrid(RaceUI& ui, Transform* canvas) {
  GameObject* grid = UiBuilder::CreateNode("startingGridPanel", canvas);
  RectOf(grid)->Stretch();
  ui.startingGridPanel = grid;
  Image* band = Card("GridBand", grid->transform(), kTop, {0, -60}, {520, 72});
  Label("GridTitle", band->transform(), "GET READY", UiSkin::kHeadingSize, kCentre, {0, 0}, {500, 60}, UiSkin::kAccent);
}

// Modal returns the card but hands out the dimmed page through its last argument. The page is what
// gets stored, so switching it off hides the card and the dimming together.
void BuildPause(RaceUI& ui, Transform* canvas) {
  GameObject* page = nullptr;
  Image* card = Modal("pausePanel", canvas, {520, 470}, &page);
  ui.pausePanel = page;
  Banner("PauseTitle", card, "PAUSED");
  Transform* t = card->transform();
  // The function receives the display as its argument instead of capturing ui. ActionButton keeps
  // a Ref and tests it before calling, so a click after the display is gone does nothing; a
  // captured reference would bypass that test.
  ActionButton("PauseResume2", t, "RESUME", kTop, {0, -140}, {300, 72}, ui, [](RaceUI& d) { d.PauseResume(); },
               UiSkin::kGood, UiSkin::kTextOnAccent);
  ActionButton("Restart", t, "RESTART", kTop, {0, -226}, {300, 68}, ui, [](RaceUI& d) { d.Restart(); },
               UiSkin::kPanelLight, UiSkin::kText);
  ActionButton("Pause_MenuClicked", t, "GARAGE", kTop, {0, -306}, {300, 68}, ui,
               [](RaceUI& d) { d.Pause_MenuClicked(); }, UiSkin::kPanelLight, UiSkin::kText);
  ActionButton("HomeNow", t, "HOME", kTop, {0, -386}, {300, 68}, ui, [](RaceUI& d) { d.HomeNow(); },
               UiSkin::kPanelLight, UiSkin::kText);
}

void BuildFail(RaceUI& ui, Transform* canvas) {
  GameObject* page = nullptr;
  Image* card = Modal("failRacePanel", canvas, {640, 380}, &page);
  ui.failRacePanel = page;
  // The title and the reason are both kept in the display, so the wording set here is a starting
  // text that can be replaced for other ways of losing.
  ui.failTitle = Banner("failTitle", card, "RACE LOST", UiSkin::kBad, UiSkin::kText);
  Transform* t = card->transform();
  ui.failReason = Label("failReason", t, "Finish in the top three to win the level.", UiSkin::kBodySize, kTop,
                        {0, -150}, {600, 60}, UiSkin::kText);
  ActionButton("Restart2", t, "RETRY", kBottom, {-200, 70}, {180, 68}, ui, [](RaceUI& d) { d.Restart(); });
  ActionButton("Trucks_RetryClicked", t, "UPGRADE", kBottom, {0, 70}, {180, 68}, ui,
               [](RaceUI& d) { d.Trucks_RetryClicked(); }, UiSkin::kPanelLight, UiSkin::kText);
  ActionButton("HomeNow2", t, "HOME", kBottom, {200, 70}, {180, 68}, ui, [](RaceUI& d) { d.HomeNow(); },
               UiSkin::kPanelLight, UiSkin::kText);
}

// The knock-out hint: the director fills the ring and shows its parent for a moment.
void BuildHint(RaceUI& ui, Transform* canvas) {
  // The radius of 90 is half the 180 box, which makes the card a disc. The ring is inset by 10 on
  // each side, leaving 160, hence its radius of 80.
  Image* hint = Card("HintFailPanel", canvas, kCentre, {0, 40}, {180, 180}, kDim, 90);
  ui.HintFailImage = UiBuilder::CreateFillImage("HintFailImage", hint->transform(), UiSkin::kBad,
                                                Image::FillMethod::Radial360, 0);
  ui.HintFailImage->cornerRadius = 80;
  ui.HintFailImage->raycastTarget = false;
  RectOf(ui.HintFailImage.Get())->Stretch(10, 10, 10, 10);
  Label("HintMark", hint->transform(), "!", 96, kCentre, {0, 0}, {100, 120});
  // Switches off the disc, which is the direct parent of HintFailImage. Putting another node
  // between the two would break showing the hint through the image's parent.
  hint->gameObject()->SetActive(false);
}

// A result row's stripe shows once the row has a racer: a short field leaves no empty bars.
class StripeWithRacer : public Component {
 public:
  // The row's name text, set by ResultRow right after the component is added. While it is null the
  // stripe is left as it is.
  Ref<Text> name;
  void LateUpdate() override {
    // Checked again on each LateUpdate, so the stripe follows a name that is filled in or cleared
    // later without being told. Only the Image is switched, not the object, so the row's texts are
    // untouched.
    if (auto* stripe = GetComponent<Image>(); stripe && name) stripe->SetEnabled(!name->text().empty());
  }
};

// Builds one line of the table and returns its five texts for the display to fill. Header and
// racer rows share the code so that their columns line up.
RacerInfoUI ResultRow(Transform* table, int i, bool header) {
  // Rows step by 36 and are 32 high, which leaves a gap of 4. The header at index 0 sits at -20,
  // row 1 at -56 and row 6 at -236.
  const float y = -20 - 36.0f * i;
  Image* row = Card(header ? "ResultHeader" : "ResultRow" + std::to_string(i), table, kTop, {0, y}, {820, 32},
                    header ? Color::Bytes(0, 0, 0, 0) : Color::Bytes(54, 63, 80, i % 2 ? 150 : 220), UiSkin::kSmallRadius);
  const Color c = header ? UiSkin::kTextDim : UiSkin::kText;
  const int size = header ? 18 : UiSkin::kSmallSize;
  // Places a cell from the row's left edge. Each column starts a little after the previous one
  // ends: 10 + 40 is 50 and the name starts at 56; the last column ends at 650 + 160 = 810 in a
  // row 820 wide. Widening one means moving those after it.
  auto cell = [&](const char* name, const char* text, float x, float w, Text::Alignment a) {
    return Label(name, row->transform(), text, size, {0, 0.5f}, {x, 0}, {w, 30}, c, a);
  };
  RacerInfoUI r;
  r.position = cell("position", header ? "#" : "", 10, 40, Text::Alignment::MiddleCenter);
  r.name = cell("name", header ? "RACER" : "", 56, 280, Text::Alignment::MiddleLeft);
  r.vehicleName = cell("vehicleName", header ? "TRUCK" : "", 342, 160, Text::Alignment::MiddleLeft);
  r.bestLapTime = cell("bestLapTime", header ? "BEST LAP" : "", 508, 132, Text::Alignment::MiddleRight);
  r.totalTime = cell("totalTime", header ? "TIME" : "", 650, 160, Text::Alignment::MiddleRight);
  // A speed-trap entry carries its speed after the name: shrink rather than run into the truck.
  r.name->bestFit = true;
  r.name->minSize = 12;
  r.name->maxSize = size;
  // The header's card is fully transparent, so it needs no switching. Racer rows start with an
  // empty name and therefore show no stripe at first.
  if (!header) row->gameObject()->AddComponent<StripeWithRacer>()->name = r.name;
  return r;
}

// Lays out one card for both kinds of result: the race table and the drift figures occupy the same
// area, and the reward boxes and buttons serve both.
void BuildComplete(RaceUI& ui, Transform* canvas) {
  GameObject* page = nullptr;
  Image* card = Modal("raceCompletePanel", canvas, {1000, 640}, &page);
  ui.raceCompletePanel = page;
  Banner("CompleteTitle", card, "RACE COMPLETE");
  Transform* t = card->transform();

  // Finishing position and the coins it paid, side by side under the title.
  ui.rewardTexts.RacePosTxt = Label("RacePosTxt", t, "", 72, kTop, {-330, -140}, {110, 80}, UiSkin::kAccent,
                                    Text::Alignment::MiddleRight);
  // The position is aligned right and this tag left, so the two meet at the same point whether the
  // position has one digit or two.
  ui.rewardTexts.racePosTag = Label("racePosTag", t, "", UiSkin::kBodySize, kTop, {-240, -128}, {60, 40},
                                    UiSkin::kAccent, Text::Alignment::MiddleLeft);
  ui.Currentlvltxt = Label("Currentlvltxt", t, "", UiSkin::kSmallSize, kTop, {-290, -210}, {220, 30},
                           UiSkin::kTextDim);
  Image* coins = Card("RewardBox", t, kTop, {90, -160}, {300, 84}, UiSkin::kPanelLight, UiSkin::kCornerRadius);
  Label("RewardLabel", coins->transform(), "REWARD", 18, kTop, {0, -8}, {280, 24}, UiSkin::kTextDim);
  ui.rewardTexts.rewardCurrency = Label("rewardCurrency", coins->transform(), "", UiSkin::kHeadingSize, kBottom,
                                        {0, 6}, {280, 44}, Color::Bytes(255, 200, 70));
  Image* wallet = Card("WalletBox", t, kTop, {350, -160}, {200, 84}, UiSkin::kPanelLight, UiSkin::kCornerRadius);
  Label("WalletLabel", wallet->transform(), "COINS", 18, kTop, {0, -8}, {180, 24}, UiSkin::kTextDim);
  ui.TotalCurrencytxt = Label("TotalCurrencytxt", wallet->transform(), "", UiSkin::kBodySize, kBottom, {0, 8},
                              {180, 40}, UiSkin::kText);

  GameObject* results = UiBuilder::CreateNode("raceResultsPanel", t);
  // Header and six rows between the reward boxes and the buttons.
  RectOf(results)->Place(kTop, {0, -270}, {840, 260});
  ResultRow(results->transform(), 0, true);
  // Rows are appended in finishing order from the top, so raceResults[0] is the first line.
  // Building twice on the same RaceUI would append six more.
  for (int i = 0; i < kResultRows; ++i) ui.raceResults.push_back(ResultRow(results->transform(), i + 1, false));
  ui.raceResultsPanel = results;

  GameObject* drift = UiBuilder::CreateNode("driftResultsPanel", t);
  // The same rectangle as the race table, so only one of the two panels should be active at a
  // time.
  RectOf(drift)->Place(kTop, {0, -270}, {840, 260});
  ui.driftResultsPanel = drift;
  drift->SetActive(false);  // the display shows it after drift races
  DriftResults& d = ui.driftResults;
  d.totalPoints = Label("totalPoints", drift->transform(), "", UiSkin::kHeadingSize, kTop, {100, -40}, {560, 50});
  d.driftRaceTime = Label("driftRaceTime", drift->transform(), "", UiSkin::kBodySize, kTop, {100, -100}, {560, 40});
  d.bestDrift = Label("bestDrift", drift->transform(), "", UiSkin::kBodySize, kTop, {100, -150}, {560, 40});
  d.longestDrift = Label("longestDrift", drift->transform(), "", UiSkin::kBodySize, kTop, {100, -200}, {560, 40});
  // The three medals lie on the same spot and start hidden; showing one means leaving the other
  // two off. The radius of 75 is half the box, which gives a round coin.
  auto medal = [&](const char* name, Color c, const char* letter) {
    Image* m = Card(name, drift->transform(), kTop, {-300, -120}, {150, 150}, c, 75);
    Label("Mark", m->transform(), letter, 64, kCentre, {0, 0}, {140, 140}, UiSkin::kTextOnAccent);
    m->gameObject()->SetActive(false);
    return m;
  };
  d.gold = medal("gold", Color::Bytes(255, 200, 70), "1");
  d.silver = medal("silver", Color::Bytes(200, 205, 215), "2");
  d.bronze = medal("bronze", Color::Bytes(205, 127, 50), "3");

  // The five buttons fill the card's bottom edge with gaps of 10. NEXT spans 265 to 495 and RETRY
  // 25 to 255, while MORE ends at -495 on the left of a card 1000 wide, so a wider button needs
  // the whole row moved.
  ActionButton("NextLevel", t, "NEXT", kBottom, {380, 20}, kButton, ui, [](RaceUI& d2) { d2.NextLevel(); },
               UiSkin::kGood, UiSkin::kTextOnAccent);
  ActionButton("Restart3", t, "RETRY", kBottom, {140, 20}, kButton, ui, [](RaceUI& d2) { d2.Restart(); },
               UiSkin::kPanelLight, UiSkin::kText);
  ActionButton("HomeNow3", t, "HOME", kBottom, {-100, 20}, kButton, ui, [](RaceUI& d2) { d2.HomeNow(); },
               UiSkin::kPanelLight, UiSkin::kText);
  ActionButton("Share", t, "SHARE", kBottom, {-290, 20}, {130, 68}, ui, [](RaceUI& d2) { d2.Share(); },
               UiSkin::kPanelLight, UiSkin::kText);
  ActionButton("MoreGames", t, "MORE", kBottom, {-430, 20}, {130, 68}, ui, [](RaceUI& d2) { d2.MoreGames(); },
               UiSkin::kPanelLight, UiSkin::kText);
}

// Unlike the modal pages this one has no dimming, as the replay has to stay visible behind it.
void BuildReplay(RaceUI& ui, Transform* canvas) {
  GameObject* replay = UiBuilder::CreateNode("replayPanel", canvas);
  RectOf(replay)->Stretch();
  ui.replayPanel = replay;
  Image* band = Card("ReplayBand", replay->transform(), kTop, {0, -50}, {260, 60});
  Label("ReplayTitle", band->transform(), "REPLAY", UiSkin::kHeadingSize, kCentre, {0, 0}, {240, 50}, UiSkin::kBad);
  Image* track = Card("ReplayTrack", replay->transform(), kBottom, {0, 40}, {800, 16}, UiSkin::kTrack, 8);
  // The bar is a child of the track and stretched over it, so a full bar covers the track exactly.
  // It starts at 0, and its radius matches the track's.
  ui.progressBar = UiBuilder::CreateFillImage("progressBar", track->transform(), UiSkin::kAccent,
                                              Image::FillMethod::Horizontal, 0);
  ui.progressBar->cornerRadius = 8;
  RectOf(ui.progressBar.Get())->Stretch();
}

void BuildNitroOffer(RaceUI& ui, Transform* canvas) {
  GameObject* page = nullptr;
  Image* card = Modal("WatchVideoPanel", canvas, {640, 360}, &page);
  ui.WatchVideoPanel = page;
  Banner("OfferTitle", card, "FULL NITRO?");
  Transform* t = card->transform();
  // Label turns wrapping off, so the sentence is split by hand into two labels.
  Label("OfferText", t, "Watch a short video and start", UiSkin::kBodySize, kTop, {0, -130}, {600, 40});
  Label("OfferText2", t, "the race with a full nitro tank.", UiSkin::kBodySize, kTop, {0, -170}, {600, 40});
  ActionButton("WatchVideoToGetFullNitro_YesBtnClicked", t, "WATCH", kBottom, {-130, 64}, kButton, ui,
               [](RaceUI& d) { d.WatchVideoToGetFullNitro_YesBtnClicked(); }, UiSkin::kGood, UiSkin::kTextOnAccent);
  ActionButton("WatchVideoToGetFullNitro_NoBtnClicked", t, "NO THANKS", kBottom, {130, 64}, kButton, ui,
               [](RaceUI& d) { d.WatchVideoToGetFullNitro_NoBtnClicked(); }, UiSkin::kPanelLight, UiSkin::kText);
  page->SetActive(false);
}

void BuildHelp(RaceUI& ui, Transform* canvas) {
  GameObject* page = nullptr;
  Image* card = Modal("HelpPopups", canvas, {760, 500}, &page);
  ui.HelpPopups = page;
  Banner("HelpTitle", card, "HOW TO RACE");
  Transform* t = card->transform();
  const std::vector<std::string> lines = HelpTexts();
  // Each hint in two lines at most, wrapped to the card.
  for (size_t i = 0; i < lines.size() && i < 4; ++i) {
    // At most four hints are laid out, at -104, -168, -232 and -296; a shorter list just leaves
    // space above the button.
    Text* line = Label("HelpLine" + std::to_string(i + 1), t, lines[i], UiSkin::kSmallSize, kTop,
                       {0, -104 - 64.0f * i}, {700, 58}, UiSkin::kText);
    line->wrap = true;
  }
  ActionButton("HelpPopup_ContinueBtnClicked", t, "CONTINUE", kBottom, {0, 40}, {280, 68}, ui,
               [](RaceUI& d) { d.HelpPopup_ContinueBtnClicked(); }, UiSkin::kGood, UiSkin::kTextOnAccent);
  page->SetActive(false);
}

}  // namespace

// Call once per display, with a canvas that exists. Later siblings are drawn over earlier ones, so
// moving a call changes what covers what.
void BuildPanels(RaceUI& ui, GameObject* canvas) {
  Transform* c = canvas->transform();
  BuildGrid(ui, c);
  // Over the grid and the race alike: the countdown runs into the first second of racing.
  ui.racingUI.countdown = Label("countdown", c, "", 160, kCentre, {0, 80}, {400, 200}, UiSkin::kAccent);
  BuildHint(ui, c);
  BuildReplay(ui, c);
  BuildPause(ui, c);
  BuildFail(ui, c);
  BuildComplete(ui, c);
  // Created after the race panels so that the fade darkens all of them, the countdown included.
  ui.screenFade = UiBuilder::CreateScreenFade("screenFade", c);
  // Over the fade: the offer comes up while the opening fade is still half dark, and the
  // clock it freezes holds the fade there until it is answered.
  BuildNitroOffer(ui, c);
  BuildHelp(ui, c);
}

}  // namespace dm::content::race_display
