// The race display's test fixture: widgets on a canvas, a sleeping director and ranking.
#include "race_ui_fixture.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "frontend/menu_manager.h"
#include "frontend/player_data.h"
#include "engine/prefs/prefs.h"

namespace dm::test {

// Builds a race display that can be tested without a running race: a scene, a sleeping director
// and ranking, the display and its widgets. The display finds the director and ranking through
// their static instance pointers, so these are set before it is created. Its widgets are attached
// before StartDisplay runs the first frame, in which its Start runs. Tests add racers with
// AddRacer and from then on write race state and statistics by hand.
void RaceUiTest::SetUp() {
  EngineTest::SetUp();
  // The display's objects live in a race scene of their own, so that a restart has a scene
  // to load again by name.
  SceneManager::Register(kRaceScene, 2, [] {});
  SceneManager::LoadScene(kRaceScene);
  // The load completes during a frame, so one has to run before the objects below are created.
  Frames(1);
  Prefs::DeleteAll();
  PlayerData::currency = 0;
  MenuManager::CurrentLevel = 3;
  MenuManager::ComingForUpgrade = false;
  // The director and ranking stay asleep: the display only reads them.
  GameObject* sleeping = GameObject::Create("Sleeping");
  // Switched off before the children are added, so their components don't wake; that is why the
  // instance pointers are assigned by hand below.
  sleeping->SetActive(false);
  director = GameObject::Create("RaceManager", sleeping->transform())->AddComponent<RaceManager>();
  ranking = GameObject::Create("RankManager", sleeping->transform())->AddComponent<RankManager>();
  RaceManager::instance = director;
  RankManager::instance = ranking;
  director->_raceState = RaceState::Racing;
  director->totalLaps = 3;

  canvas = UiBuilder::CreateCanvas("Canvas")->gameObject();
  GameObject* displayObject = GameObject::Create("RaceUI");
  ui = displayObject->AddComponent<RaceUI>();
  ui->CancelInvoke("ShowWatchVideo");  // the offer has tests of its own
  ui->fadeOnStart = false;
  RacingUI& r = ui->racingUI;
  r.rank = MakeText("rank");
  r.lap = MakeText("lap");
  r.currentLapTime = MakeText("currentLapTime");
  r.previousLapTime = MakeText("previousLapTime");
  r.bestLapTime = MakeText("bestLapTime");
  r.totalTime = MakeText("totalTime");
  r.raceInfo = MakeText("raceInfo");
  r.countdown = MakeText("countdown");
  ui->racePanel = MakePanel("racePanel");
  // This text is a child of the race panel, unlike the others, so it disappears when that panel is
  // hidden.
  r.finishedText = MakeText("finishedText", ui->racePanel->transform());
  ui->startingGridPanel = MakePanel("startingGridPanel");
  ui->pausePanel = MakePanel("pausePanel");
  ui->failRacePanel = MakePanel("failRacePanel");
  ui->raceCompletePanel = MakePanel("raceCompletePanel");
  ui->replayPanel = MakePanel("replayPanel");
  ui->WatchVideoPanel = MakePanel("WatchVideoPanel");
  ui->HelpPopups = MakePanel("HelpPopups");
  ui->WatchVideoPanel->SetActive(false);
  ui->HelpPopups->SetActive(false);
}

void RaceUiTest::TearDown() {
  // The time scale is global, so a test that froze the clock must not pass that on to the next
  // one.
  Time::SetTimeScale(1);
  SceneManager::ClearRegistrations();  // the tests' builders hold their own counters
  EngineTest::TearDown();
}

Statistics* RaceUiTest::AddRacer(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  // Put to sleep before the components are added, so that they don't start and overwrite the
  // statistics set by the test.
  go->SetActive(false);
  auto* stats = go->AddComponent<Statistics>();
  go->AddComponent<Car_Controller>();
  stats->racerDetails.racerName = name;
  stats->racerDetails.vehicleName = "Mule";
  stats->rank = static_cast<int>(racers.size()) + 1;
  // The size before the push serves as the slot: the first racer has rank 1 and sits in slot 0.
  // The push has to stay after this line.
  ranking->racerRanks[racers.size()].racer = go;
  racers.push_back(stats);
  ranking->totalRacers = ranking->currentRacers = static_cast<int>(racers.size());
  // Only the first racer is tagged and given to the display, so a test creates its player before
  // any rival.
  if (racers.size() == 1) {
    go->SetTag("Player");
    ui->player = stats;
  }
  return stats;
}

Text* RaceUiTest::MakeText(const std::string& name, Transform* parent) {
  return UiBuilder::CreateText(name, parent ? parent : canvas->transform(), "");
}

GameObject* RaceUiTest::MakePanel(const std::string& name) {
  return UiBuilder::CreateNode(name, canvas->transform());
}

void RaceUiTest::StartDisplay() { Frames(1); }

void RaceUiTest::RunFrames(int n) {
  // Counts frames rather than game seconds: 60 calls step one second of real time, and still run
  // when the time scale is 0.
  for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0 / 60);
}

}  // namespace dm::test
