// The race display's heads-up part: rank and lap, the lap clocks, live standings, the
// speedometer with its needle, gear and nitro bar, the minimap, messages and drift texts.
#include "content/hud/race_display_builder.h"
#include "content/hud/race_display_widgets.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace dm::content::race_display {

namespace {

constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kBottomRight{1, 0},
    kCentre{0.5f, 0.5f};
constexpr int kStandingRows = 10;  // the grid's slots

void BuildRankCard(RaceUI& ui, Transform* panel) {
  Image* card = Card("RankCard", panel, kTopLeft, {20, -20}, {260, 108});
  ui.racingUI.rank = Label("rank", card->transform(), "", 44, {0, 1}, {20, -6}, {230, 56}, UiSkin::kText,
                           Text::Alignment::MiddleLeft);
  ui.racingUI.lap = Label("lap", card->transform(), "", UiSkin::kBodySize, {0, 0}, {20, 8}, {230, 38},
                          UiSkin::kAccent, Text::Alignment::MiddleLeft);
}

void BuildClockCard(RaceUI& ui, Transform* panel) {
  Image* card = Card("TimesCard", panel, kTopRight, {-20, -20}, {300, 150});
  auto line = [&](const char* name, float y, int size, Color c) {
    return Label(name, card->transform(), "", size, {0, 1}, {18, y}, {270, 34}, c, Text::Alignment::MiddleLeft);
  };
  ui.racingUI.currentLapTime = line("currentLapTime", -8, UiSkin::kBodySize, UiSkin::kText);
  ui.racingUI.totalTime = line("totalTime", -44, UiSkin::kSmallSize, UiSkin::kTextDim);
  ui.racingUI.previousLapTime = line("previousLapTime", -78, UiSkin::kSmallSize, UiSkin::kTextDim);
  Label("BestLabel", card->transform(), "Best", UiSkin::kSmallSize, {0, 1}, {18, -110}, {70, 32}, UiSkin::kAccent,
        Text::Alignment::MiddleLeft);
  ui.racingUI.bestLapTime = Label("bestLapTime", card->transform(), "", UiSkin::kSmallSize, {0, 1}, {84, -110},
                                  {200, 32}, UiSkin::kAccent, Text::Alignment::MiddleLeft);
}

// A row for every slot of the grid, so that the last of a full field shows too; they fit
// between the rank card and the steering pads.
void BuildStandings(RaceUI& ui, Transform* panel) {
  constexpr float kPitch = 29, kRowHeight = 27;
  GameObject* list = UiBuilder::CreateNode("inRaceStandings", panel);
  RectOf(list)->Place(kTopLeft, {20, -142}, {260, kStandingRows * kPitch});
  for (int i = 0; i < kStandingRows; ++i) {
    Image* row = Card("StandingRow" + std::to_string(i + 1), list->transform(), {0.5f, 1}, {0, -kPitch * i},
                      {260, kRowHeight}, kGlass, UiSkin::kSmallRadius);
    RacerInfoUI info;
    info.position = Label("position", row->transform(), "", 20, {0, 0.5f}, {6, 0}, {34, 26}, UiSkin::kText);
    info.name = Label("name", row->transform(), "", 20, {0, 0.5f}, {46, 0}, {208, 26}, UiSkin::kText,
                      Text::Alignment::MiddleLeft);
    // A speed-trap entry carries its speed after the name: shrink rather than run out of the row.
    info.name->bestFit = true;
    info.name->minSize = 12;
    info.name->maxSize = 20;
    row->gameObject()->SetActive(false);  // switched on for each racer once they have spawned
    ui.racingUI.inRaceStandings.push_back(info);
  }
}

void BuildSpeedometer(RaceUI& ui, Transform* panel) {
  constexpr float kDial = 210;
  Image* dial = Card("Speedometer", panel, kBottom, {0, 40}, {kDial, kDial}, kGlass, kDial / 2);
  Image* ring = Card("DialRing", dial->transform(), kCentre, {0, 0}, {kDial - 12, kDial - 12},
                     Color::Bytes(242, 163, 58, 90), (kDial - 12) / 2);
  Card("DialFace", ring->transform(), kCentre, {0, 0}, {kDial - 24, kDial - 24}, Color::Bytes(14, 18, 26, 235),
       (kDial - 24) / 2);
  GameObject* pivot = UiBuilder::CreateNode("needle", dial->transform());
  RectTransform* needle = RectOf(pivot);
  needle->Place(kCentre, {0, 0}, {6, 6});
  Image* blade = UiBuilder::CreatePanel("NeedleBlade", pivot->transform(), Color::Bytes(235, 80, 50), 3);
  blade->raycastTarget = false;
  // The needle points left at angle 0 and turns clockwise with speed, as a dial does.
  RectOf(blade)->Place({0.5f, 0.5f}, {-50, 0}, {100, 6});
  ui.vehicleUI.needle = needle;
  ui.vehicleUI.currentSpeed = Label("currentSpeed", dial->transform(), "0", 56, kCentre, {0, 10}, {150, 60});
  Label("SpeedUnit", dial->transform(), "MPH", UiSkin::kSmallSize, kCentre, {0, -28}, {120, 26}, UiSkin::kTextDim);
  Image* gearBox = Card("GearBox", dial->transform(), kCentre, {0, -68}, {64, 44}, UiSkin::kPanelLight, UiSkin::kSmallRadius);
  ui.vehicleUI.currentGear = Label("currentGear", gearBox->transform(), "1", UiSkin::kBodySize, kCentre, {0, 0}, {60, 40},
                                   UiSkin::kAccent);

  Image* nitro = Card("NitroFrame", panel, kBottom, {0, 10}, {300, 22}, UiSkin::kTrack, UiSkin::kSmallRadius);
  ui.vehicleUI.nitroBar = UiBuilder::CreateFillImage("nitroBar", nitro->transform(), Color::Bytes(70, 170, 255), Image::FillMethod::Horizontal, 0);
  ui.vehicleUI.nitroBar->cornerRadius = UiSkin::kSmallRadius;
  ui.vehicleUI.nitroBar->raycastTarget = false;
  RectOf(ui.vehicleUI.nitroBar)->Stretch(3, 3, 3, 3);
  Label("NitroLabel", nitro->transform(), "NITRO", 16, kCentre, {0, 0}, {120, 20}, UiSkin::kText);
}

void BuildMinimap(Transform* panel, Camera* minimap) {
  Image* frame = Card("MiniMap", panel, kTopRight, {-20, -184}, {220, 220}, kGlass, UiSkin::kCornerRadius);
  Image* view = UiBuilder::CreatePanel("MiniMapView", frame->transform(), Color::White(), UiSkin::kCornerRadius - 4);
  view->raycastTarget = false;
  RectOf(view)->Stretch(6, 6, 6, 6);
  if (minimap) {
    minimap->targetTexture = Texture::CreateRenderTarget(256, 256);
    minimap->clearFlags = Camera::ClearFlags::SolidColor;
    minimap->backgroundColor = Color::Bytes(30, 36, 30);
    minimap->SetEnabled(true);
    view->sprite = minimap->targetTexture;
  } else {
    view->SetColor(Color::Bytes(30, 36, 30));
  }
}

// The middle of the screen, anchored to its centre so that the column keeps its order on
// any screen shape: the info line, the wrong-way card, the drift status under them.
void BuildMessages(RaceUI& ui, Transform* panel) {
  ui.racingUI.raceInfo = Label("raceInfo", panel, "", UiSkin::kHeadingSize, kCentre, {0, 78}, {800, 52});
  ui.racingUI.wrongwayImage = Card("wrongwayImage", panel, kCentre, {0, 10}, {360, 70}, Color::Bytes(229, 83, 75, 220));
  ui.racingUI.wrongwayImage->SetEnabled(false);
  ui.racingUI.wrongwayText = Label("wrongwayText", panel, "", UiSkin::kTitleSize, kCentre, {0, 10}, {360, 70});
  // Directly in the race panel: at the finish it is the one element left on it.
  ui.racingUI.finishedText = Label("finishedText", panel, "", 64, kCentre, {0, 60}, {1000, 90}, UiSkin::kAccent);
}

void BuildDriftTexts(RaceUI& ui, Transform* panel) {
  GameObject* drift = UiBuilder::CreateNode("driftPanel", panel);
  // Under the controls' pause, reset and camera buttons at the top centre.
  RectOf(drift)->Place(kTop, {0, -90}, {560, 160});
  ui.driftUI.driftPanel = drift;
  DriftingUI& d = ui.driftUI;
  d.totalDriftPoints = Label("totalDriftPoints", drift->transform(), "0 Pts", 44, kTop, {0, 0}, {520, 52});
  d.currentDriftPoints = Label("currentDriftPoints", drift->transform(), "", UiSkin::kBodySize, kTop, {-60, -50},
                               {300, 36}, UiSkin::kAccent);
  d.driftMultiplier = Label("driftMultiplier", drift->transform(), "", UiSkin::kBodySize, kTop, {150, -50}, {120, 36},
                            UiSkin::kGood);
  d.driftStatus = Label("driftStatus", panel, "", UiSkin::kHeadingSize, kCentre, {0, -64}, {700, 48});
  // One strip under the points: the right side of the screen belongs to the pedals.
  Image* medals = Card("DriftTargets", drift->transform(), kTop, {0, -92}, {560, 36}, kGlass, UiSkin::kSmallRadius);
  auto medal = [&](const char* name, float x, Color c) {
    return Label(name, medals->transform(), "", UiSkin::kSmallSize, {0, 0.5f}, {x, 0}, {130, 30}, c,
                 Text::Alignment::MiddleLeft);
  };
  Label("TargetsLabel", medals->transform(), "TARGETS", 16, {0, 0.5f}, {14, 0}, {100, 24}, UiSkin::kTextDim,
        Text::Alignment::MiddleLeft);
  d.goldPoints = medal("goldPoints", 120, Color::Bytes(255, 200, 70));
  d.silverPoints = medal("silverPoints", 265, Color::Bytes(200, 205, 215));
  d.bronzePoints = medal("bronzePoints", 410, Color::Bytes(205, 127, 50));
  drift->SetActive(false);  // the display shows it in drift races
}

}  // namespace

void BuildHud(RaceUI& ui, GameObject* canvas, Camera* minimap) {
  GameObject* race = UiBuilder::CreateNode("racePanel", canvas->transform());
  RectOf(race)->Stretch();
  ui.racePanel = race;
  Transform* panel = race->transform();
  BuildRankCard(ui, panel);
  BuildClockCard(ui, panel);
  BuildStandings(ui, panel);
  BuildSpeedometer(ui, panel);
  BuildMinimap(panel, minimap);
  BuildMessages(ui, panel);
  BuildDriftTexts(ui, panel);
  // The on-screen touch controls (steering, pedals, nitro, pause, respawn, camera) are the
  // player's controls' own canvas; the display keeps the bottom corners below the minimap
  // and the top centre clear for them.
}

}  // namespace dm::content::race_display
