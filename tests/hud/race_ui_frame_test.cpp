// The race display's frame: racing texts in each race kind's layout, the info queue, the
// panels by race state and the fades.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_builder.h"
#include "frontend/player_data.h"
#include "race/drift_point_controller.h"
#include "race_ui_fixture.h"

namespace dm::test {
namespace {

// Writes the race state by hand, runs frames and reads back what the display shows. Texts are
// refreshed by the frame from the player's statistics and the director, so one frame after a
// change is enough, while the panels are switched by an explicit UpdateUIPanels call. Messages and
// fades run over time and need simulated seconds. Racers are added before StartDisplay, because
// the display's Start runs in that frame.
class RaceUiFrameTest : public RaceUiTest {};

TEST_F(RaceUiFrameTest, QueuedInfoMessagesShowNewestFirstOneAtATime) {
  StartDisplay();
  // Nothing is showing yet, so A is taken straight away. B and C then wait together, and the newer
  // one goes first, which gives A, C, B.
  ui->ShowRaceInfo("A", 1.0f, Color::White());
  ui->ShowRaceInfo("B", 1.0f, Color::White());
  ui->ShowRaceInfo("C", 1.0f, Color::White());
  std::vector<std::string> shown;
  for (int i = 0; i < 60 * 12; ++i) {
    const std::string& now = ui->racingUI.raceInfo->text();
    // Skips the empty text and repeats of the last entry, so a message is recorded once however
    // many frames it stays up.
    if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
    Frames(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_TRUE(ui->raceInfos.empty());
}

// One race kind with the texts expected for it; an empty string means that this kind leaves the
// line blank.
struct LayoutCase {
  const char* name;
  RaceType kind;
  const char* rank, *lap, *current, *total, *previous;
};

TEST_F(RaceUiFrameTest, EachRaceKindFillsItsOwnLayout) {
  const LayoutCase cases[] = {
      {"circuit", RaceType::Circuit, "Pos 1/2", "Lap 2/3", "Current 00:10:00", "Total 00:40:00", "Last --:--:--"},
      {"time trial", RaceType::TimeTrial, "Pos 1/2", "Lap 2", "Current 00:10:00", "Total 00:40:00", "Last --:--:--"},
      {"checkpoints", RaceType::Checkpoints, "Pos 1/2", "CP 5/12", "Time : 00:10:00", "", ""},
      {"elimination", RaceType::Elimination, "Pos 1/2", "Lap 2/3", "Time : 00:12:50", "Total 00:40:00", "Last --:--:--"},
      {"drift", RaceType::Drift, "", "Lap 2/3", "Time 00:10:00", "Total 00:40:00", "Last --:--:--"},
  };
  Statistics* me = AddRacer("You");
  AddRacer("Rival");
  me->lap = 2;
  me->checkpoint = 5;
  // Four checkpoints a lap over the fixture's three laps make 12, so with 5 passed the text reads
  // CP 5/12.
  me->checkpoints.resize(4);
  me->currentLapTime = "00:10:00";
  me->totalRaceTime = "00:40:00";
  // Shown as 00:12:50, so the last pair is hundredths of a second. The elimination layout puts
  // this countdown where the others show the lap time.
  director->eliminationCounter = 12.5f;
  StartDisplay();
  for (const LayoutCase& c : cases) {
    // The same display goes through all the kinds, so a layout also has to clear what the one
    // before it left, as checkpoints does with the total and previous texts.
    director->_raceType = c.kind;
    Frames(1);
    EXPECT_EQ(ui->racingUI.rank->text(), c.rank) << c.name;
    EXPECT_EQ(ui->racingUI.lap->text(), c.lap) << c.name;
    EXPECT_EQ(ui->racingUI.currentLapTime->text(), c.current) << c.name;
    EXPECT_EQ(ui->racingUI.totalTime->text(), c.total) << c.name;
    EXPECT_EQ(ui->racingUI.previousLapTime->text(), c.previous) << c.name;
    EXPECT_EQ(ui->racingUI.bestLapTime->text(), "--:--:--") << c.name << ": no best time stored";
  }
}

TEST_F(RaceUiFrameTest, StoredBestAndPreviousLapsShowAndAnUnknownRaceKindLeavesTheTexts) {
  Statistics* me = AddRacer("You");
  me->prevLapTime = "00:31:20";
  // The best time is looked up under the active scene's name, so the key is composed from that
  // scene and has to be stored before the frame that draws it.
  Prefs::SetString("BestTime" + SceneManager::GetActiveScene().name, "00:30:05");
  StartDisplay();
  Frames(1);
  EXPECT_EQ(ui->racingUI.previousLapTime->text(), "Last 00:31:20");
  EXPECT_EQ(ui->racingUI.bestLapTime->text(), "00:30:05");

  // No race kind has the value 9, so no layout applies. The lap was 1 when the texts were last
  // written, and that text stays although me->lap becomes 3.
  director->_raceType = static_cast<RaceType>(9);
  me->lap = 3;
  director->_raceState = RaceState::Paused;
  ui->UpdateUIPanels();
  Frames(1);
  EXPECT_EQ(ui->racingUI.lap->text(), "Lap 1/3") << "untouched";
  EXPECT_TRUE(ui->pausePanel->activeSelf()) << "the panels still switch";
}

TEST_F(RaceUiFrameTest, DriftTextsHideAMultiplierOfOneAndAnEmptyDrift) {
  director->_raceType = RaceType::Drift;
  Statistics* me = AddRacer("You");
  // The controller sits on a sleeping racer, so the points written below aren't changed by an
  // update of its own.
  auto* drift = me->gameObject()->AddComponent<DriftPointController>();
  ui->driftpointcontroller = drift;
  ui->driftUI.totalDriftPoints = MakeText("totalDriftPoints");
  ui->driftUI.currentDriftPoints = MakeText("currentDriftPoints");
  ui->driftUI.driftMultiplier = MakeText("driftMultiplier");
  StartDisplay();
  struct {
    float total, current;
    int multiplier;
    const char *totalText, *currentText, *multiplierText;
  } cases[] = {
      {0, 0, 1, "0 Pts", "", ""},
      {12500, 1234, 2, "12,500 Pts", "+ 1,234 Pts", "x 2"},
  };
  // In the first row a multiplier of 1 and a drift of 0 give empty texts, while a total of 0 still
  // reads 0 Pts. The second row shows the separators, and float points printed without decimals.
  for (const auto& c : cases) {
    drift->totalDriftPoints = c.total;
    drift->currentDriftPoints = c.current;
    drift->driftMultiplier = c.multiplier;
    Frames(1);
    EXPECT_EQ(ui->driftUI.totalDriftPoints->text(), c.totalText);
    EXPECT_EQ(ui->driftUI.currentDriftPoints->text(), c.currentText);
    EXPECT_EQ(ui->driftUI.driftMultiplier->text(), c.multiplierText);
  }
}

TEST_F(RaceUiFrameTest, CompleteInFourthPlaceShowsTheFailPanelAndCommitsNoCoins) {
  struct {
    int rank;
    bool complete, fail;
  } cases[] = {{3, true, false}, {4, false, true}};
  Statistics* me = AddRacer("You");
  StartDisplay();
  // The border lies between third and fourth place: rank 3 still gets the complete panel, and rank
  // 4 gets the fail panel for the same Complete state.
  for (const auto& c : cases) {
    me->rank = c.rank;
    // Cleared by hand, so the panel shown for rank 3 can't still be on when rank 4 is checked.
    ui->raceCompletePanel->SetActive(false);
    // The store and memory differ on purpose: reading 900 afterwards means the wallet was written,
    // and 100 means it was left alone.
    Prefs::SetInt("Currency", 100);
    PlayerData::currency = 900;
    director->_raceState = RaceState::Complete;
    ui->UpdateUIPanels();
    EXPECT_EQ(ui->raceCompletePanel->activeSelf(), c.complete) << "rank " << c.rank;
    EXPECT_EQ(ui->failRacePanel->activeSelf(), c.fail) << "rank " << c.rank;
    EXPECT_FALSE(ui->racePanel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Currency"), c.complete ? 900 : 100) << "rank " << c.rank << ": the wallet is committed on a win only";
  }
}

TEST_F(RaceUiFrameTest, PanelsFollowTheRaceState) {
  AddRacer("You");
  StartDisplay();
  struct {
    RaceState state;
    bool grid, race, pause, fail, replay;
  } cases[] = {
      {RaceState::StartingGrid, true, false, false, false, false}, {RaceState::Racing, false, true, false, false, false},
      {RaceState::Paused, false, false, true, false, false},       {RaceState::KnockedOut, false, false, false, true, false},
      {RaceState::Replay, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    director->_raceState = c.state;
    // The same display passes through the five states in turn, so each call must also switch off
    // the panel of the state before. KnockedOut shares the fail panel with a finish in fourth
    // place.
    ui->UpdateUIPanels();
    const int state = static_cast<int>(c.state);
    EXPECT_EQ(ui->startingGridPanel->activeSelf(), c.grid) << state;
    EXPECT_EQ(ui->racePanel->activeSelf(), c.race) << state;
    EXPECT_EQ(ui->pausePanel->activeSelf(), c.pause) << state;
    EXPECT_EQ(ui->failRacePanel->activeSelf(), c.fail) << state;
    EXPECT_EQ(ui->replayPanel->activeSelf(), c.replay) << state;
    EXPECT_FALSE(ui->raceCompletePanel->activeSelf()) << state;
  }
}

TEST_F(RaceUiFrameTest, AFadeOutAskedForWhilePartlyOpaqueDoesNothing) {
  // The fixture turned fadeOnStart off, so no opening fade competes with the ones started here.
  ui->screenFade = UiBuilder::CreateScreenFade("screenFade", canvas->transform());
  StartDisplay();
  // An alpha of 0.4 is neither clear nor black, as in the middle of another fade. The routine
  // leaves it alone instead of jumping to black.
  ui->screenFade->SetColor({0, 0, 0, 0.4f});
  ui->StartRoutine(ui->ScreenFadeOut(0.5f));
  Simulate(0.5);
  EXPECT_FLOAT_EQ(ui->screenFade->color().a, 0.4f);

  // From a clear image the routine starts at black and loses 0.5 a second: about 0.5 is left after
  // 1 s and nothing after 2 s. The last check, at 2.2 s, therefore allows zero or slightly less.
  ui->screenFade->SetColor({0, 0, 0, 0});
  ui->StartRoutine(ui->ScreenFadeOut(0.5f));
  Simulate(1.0);
  EXPECT_NEAR(ui->screenFade->color().a, 0.5f, 0.05f) << "from black at half alpha a second";
  Simulate(1.2);
  EXPECT_LE(ui->screenFade->color().a, 0.0f);
}

TEST_F(RaceUiFrameTest, TheCountdownTextIsLoggedAndDisableRacePanelChildrenLeavesOnlyTheFinishedText) {
  StartDisplay();
  ui->SetCountDownText("3");
  EXPECT_EQ(ui->racingUI.countdown->text(), "3");
  EXPECT_TRUE(Log::Contains("value::3"));

  GameObject* card = UiBuilder::CreateNode("Card", ui->racePanel->transform());
  // A grandchild of the race panel. It is checked through activeInHierarchy because it vanishes
  // with its parent, whether or not its own flag changes.
  GameObject* deep = UiBuilder::CreateNode("Deep", card->transform());
  ui->SetFinishedText("RACE COMPLETED");
  ui->DisableRacePanelChildren();
  EXPECT_FALSE(card->activeSelf());
  EXPECT_FALSE(deep->activeInHierarchy());
  // This also requires the race panel itself to stay on, since a text under a hidden parent isn't
  // active in the hierarchy.
  EXPECT_TRUE(ui->racingUI.finishedText->gameObject()->activeInHierarchy());
  EXPECT_EQ(ui->racingUI.finishedText->text(), "RACE COMPLETED");
}

}  // namespace
}  // namespace dm::test
