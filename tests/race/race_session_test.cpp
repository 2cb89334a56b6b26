// Whole races on a real track, one per race kind, with every racer driven by the test
// driver: the race counts down once, the ranking orders the racers, and the player's finish
// (or the race's own rules) ends it with the reward handed over and "UnlockedLevels" rising
// only for a win on the newest level.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/track/race_scene_setup.h"
#include "content/track/race_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine_fixture.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "game/game_names.h"
#include "hud/race_ui.h"
#include "race/race_display.h"
#include "line_follower.h"
#include "race/data_loader.h"
#include "race/drift_handling.h"
#include "race/drift_point_controller.h"
#include "race/ghost_vehicle.h"
#include "race/opponent_control.h"
#include "race/race_manager.h"
#include "race/rank_manager.h"
#include "race/statistics.h"

namespace dm {
namespace {

constexpr int kWarlord = 5;  // showroom index of the quickest truck

struct RaceCase {
  const char* name;
  RaceType kind;
  int opponents;
  int laps;
  float seconds;  // game time allowed
  bool finalLap;  // the race ends by laps, so the last lap is announced
};

struct Knockout {
  std::string name;
  float raceTime;  // seconds after the start
};

class RaceSessionTest : public test::EngineTest, public ::testing::WithParamInterface<RaceCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Physics::ResetSettings();
    Prefs::DeleteAll();
    content::RegisterRaceScenes(content::FillRaceScene);
    MenuManager::CurrentLevel = 3;
    MenuManager::CurrentLevelReward = 500;
    MenuManager::vehicleIndex = kWarlord;
    Prefs::SetInt(PrefKeys::kUnlockedLevels, 3);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Physics::ResetSettings();
    Prefs::DeleteAll();
  }

  // Writes the race preferences as the menu does, loads SCENE and gives every template the
  // test driver: the opponents' switched on, the player's off until the start.
  void Open(const RaceCase& c, float playerPace = 1.0f, bool pole = true) {
    Prefs::SetInt(PrefKeys::kSelectedVehicle, kWarlord);
    Prefs::SetString(PrefKeys::kPlayerVehicle, "Warlord");
    Prefs::SetString(PrefKeys::kRaceType, std::string(RaceTypeName(c.kind)));
    Prefs::SetString(PrefKeys::kAiDifficulty, "Easy");
    Prefs::SetInt(PrefKeys::kOpponents, c.opponents);
    Prefs::SetInt(PrefKeys::kLaps, c.laps);
    ASSERT_TRUE(SceneManager::LoadScene("DustBowl"));
    Engine::Get().Frame(Time::fixedDeltaTime());  // the scene is built at the end of this frame
    auto* loader = GameObject::FindObjectOfType<DataLoader>(true);
    ASSERT_NE(loader, nullptr);
    for (const Ref<GameObject>& t : loader->PlayerTrucks) {
      auto* driver = t->AddComponent<test::LineFollower>();
      driver->pace = playerPace;
      driver->SetEnabled(false);
    }
    auto* director = GameObject::FindObjectOfType<RaceManager>(true);
    ASSERT_NE(director, nullptr);
    // The templates' own computer drivers stand aside for the test driver.
    for (const Ref<GameObject>& t : director->opponentCars) {
      t->GetComponent<OpponentControl>()->SetEnabled(false);
      t->AddComponent<test::LineFollower>()->pace = 0.65f;
    }
    // The test driver cannot overtake: a quicker player starts on pole and stays ahead.
    if (pole) director->playerStartRank = 1;
  }

  // Runs until the race is over (complete or failed) or SECONDS pass; the player's truck goes
  // to its driver at the start, and knock-outs are noted with their race time.
  void Run(float seconds, const std::function<void()>& everyStep = {}) {
    const int steps = static_cast<int>(seconds / Time::fixedDeltaTime());
    bool handed = false;
    for (int i = 0; i < steps; ++i) {
      Engine::Get().Frame(Time::fixedDeltaTime());
      // The display offers a full nitro tank for a video and freezes the clock: say no.
      if (Time::timeScale() == 0 && RaceUI::instance) RaceUI::instance->WatchVideoToGetFullNitro_NoBtnClicked();
      RaceManager* director = RaceManager::instance.Get();
      if (!director) continue;
      if (director->raceStarted && !handed) {
        handed = true;
        startTime = Time::time();
        if (Statistics* p = director->PlayerStatistics()) {
          p->AIMode();
          // The hand-over wakes the truck's own computer driver; the test driver takes its place.
          for (OpponentControl* d : p->gameObject()->GetComponents<OpponentControl>()) {
            d->SetEnabled(dynamic_cast<test::LineFollower*>(d) != nullptr);
          }
        }
      }
      for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) {
        bool known = std::any_of(knockouts.begin(), knockouts.end(), [&](const Knockout& k) { return k.name == s->racerDetails.racerName; });
        if (s->knockedOut && !known) knockouts.push_back({s->racerDetails.racerName, Time::time() - startTime});
      }
      if (everyStep) everyStep();
      if (director->_raceState == RaceState::Complete || director->_raceState == RaceState::KnockedOut) return;
    }
  }

  float startTime = 0;
  std::vector<Knockout> knockouts;
};

TEST_P(RaceSessionTest, PlayerFinishesFirstAndWinsTheNewestLevel) {
  const RaceCase& c = GetParam();
  Open(c);
  RaceManager* director = RaceManager::instance.Get();
  Run(1.0f);
  director = RaceManager::instance.Get();
  ASSERT_NE(director, nullptr) << "the level set-up activated the race";
  Statistics* player = director->PlayerStatistics();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->racerDetails.racerName, "You");
  EXPECT_EQ(player->gameObject()->name().find("(Clone)"), std::string::npos);
  EXPECT_EQ(player->GetComponent<DriftHandling>() != nullptr, c.kind == RaceType::Drift)
      << "only a drift race changes how the player's truck slides";
  if (c.kind == RaceType::Drift) player->GetComponent<DriftPointController>()->totalDriftPoints = 12000;

  Run(c.seconds);
  RaceDisplay* display = RaceDisplay::instance.Get();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(director->_raceState, RaceState::Complete) << "lap " << player->lap << ", rank " << player->rank;
  EXPECT_TRUE(player->finishedRace);
  EXPECT_FALSE(player->knockedOut);
  EXPECT_EQ(player->rank, 1);
  EXPECT_EQ(display->finishedWord, "RACE COMPLETED");
  EXPECT_EQ(display->rewardCurrency, 500);
  EXPECT_EQ(display->rewardPosition, 1);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kUnlockedLevels), 4) << "the newest level was won";
  EXPECT_EQ(MenuManager::CurrentLevel, 3);
  EXPECT_EQ(std::count(display->shownInfos.begin(), display->shownInfos.end(), "Final Lap!"), c.finalLap ? 1 : 0);

  // One countdown: 3, 2, 1, GO! were each shown once.
  EXPECT_EQ(Log::Count("value::GO!"), 1);
  EXPECT_EQ(Log::Count("value::3"), 1);

  RankManager* ranking = RankManager::instance.Get();
  ASSERT_NE(ranking, nullptr);
  EXPECT_EQ(ranking->racerRanks.front().racer.Get(), player->gameObject());
  std::vector<int> ranks;
  for (int k = 0; k < ranking->currentRacers; ++k) ranks.push_back(ranking->racerRanks[static_cast<size_t>(k)].racer->GetComponent<Statistics>()->rank);
  for (int k = 0; k < ranking->currentRacers; ++k) EXPECT_EQ(ranks[static_cast<size_t>(k)], c.kind == RaceType::Drift ? 1 : k + 1);

  switch (c.kind) {
    case RaceType::LapKnockout:
      EXPECT_EQ(director->totalLaps, c.opponents);
      ASSERT_EQ(knockouts.size(), static_cast<size_t>(c.opponents));
      EXPECT_EQ(ranking->currentRacers, 1);
      break;
    case RaceType::Elimination:
      ASSERT_EQ(knockouts.size(), 3u);
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(knockouts[k].raceTime, 30.0f * static_cast<float>(k + 1), 0.1f);
      break;
    case RaceType::SpeedTrap:
      EXPECT_GT(player->speedRecord, 0);
      break;
    case RaceType::Checkpoints:
      EXPECT_GT(player->checkpoint, 0);
      EXPECT_GT(player->lapTimeCounter, 0);
      break;
    default:
      break;
  }
}

TEST_F(RaceSessionTest, TimeTrialHasOneRacerARollingStartAndAGhostOfTheBestLap) {
  Open({"TimeTrial", RaceType::TimeTrial, 3, 2, 0, false});
  Run(1.0f);
  RaceManager* director = RaceManager::instance.Get();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->totalRacers, 1);
  EXPECT_FALSE(director->enableReplay);
  EXPECT_EQ(director->_raceState, RaceState::Racing) << "the time-trial starter puts the race in motion at once";
  EXPECT_FALSE(director->raceStarted) << "the clock waits for the start line";
  Statistics* player = director->PlayerStatistics();
  ASSERT_NE(player, nullptr);
  EXPECT_GT(Vec3::Distance(player->transform()->position(), director->timeTrialStartPoint->transform()->position()), 1.0f)
      << "auto drive takes the truck towards the line";

  Run(200);  // never ends by itself: laps do not finish a time trial
  EXPECT_EQ(director->_raceState, RaceState::Racing);
  EXPECT_FALSE(player->finishedRace);
  EXPECT_GE(player->lap, 3);
  EXPECT_EQ(GameObject::FindObjectsOfType<Statistics>().size(), 2u) << "the player and the ghost";
  ASSERT_TRUE(director->activeGhostCar);
  EXPECT_TRUE(director->activeGhostCar->GetComponent<GhostVehicle>()->play);
  EXPECT_EQ(director->activeGhostCar->name(), "Ghost");
  EXPECT_TRUE(Prefs::HasKey(PrefKeys::BestTimeFloatKey("DustBowl")));
  EXPECT_EQ(Prefs::GetString(PrefKeys::BestTimeKey("DustBowl")), RaceManager::FormatTime(Prefs::GetFloat(PrefKeys::BestTimeFloatKey("DustBowl"))));
  EXPECT_EQ(Log::Count("value::3"), 0) << "no countdown";
  EXPECT_EQ(Log::Count("value::GO!"), 1);
  RaceDisplay* display = RaceDisplay::instance.Get();
  EXPECT_EQ(std::count(display->shownInfos.begin(), display->shownInfos.end(), "Auto Drive..."), 1);
  EXPECT_EQ(std::count(display->shownInfos.begin(), display->shownInfos.end(), "Final Lap!"), 0);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kUnlockedLevels), 3);
}

TEST_F(RaceSessionTest, ASlowPlayerFinishingFourthLosesTheLevel) {
  Open({"Circuit", RaceType::Circuit, 3, 1, 0, false}, 0.45f, false);
  Run(120);
  RaceManager* director = RaceManager::instance.Get();
  ASSERT_NE(director, nullptr);
  Statistics* player = director->PlayerStatistics();
  EXPECT_EQ(director->_raceState, RaceState::Complete);
  EXPECT_TRUE(player->finishedRace);
  EXPECT_EQ(player->rank, 4) << "from the back of the grid, slowest of four";
  RaceDisplay* display = RaceDisplay::instance.Get();
  EXPECT_EQ(display->finishedWord, "You lost the race");
  EXPECT_EQ(display->rewardPosition, 4);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kUnlockedLevels), 3);
  EXPECT_EQ(MenuManager::CurrentLevel, 2);
  // Everyone ahead had finished before the player.
  for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) EXPECT_TRUE(s->finishedRace) << s->racerDetails.racerName;
}

INSTANTIATE_TEST_SUITE_P(
    RaceKinds, RaceSessionTest,
    ::testing::Values(RaceCase{"Circuit", RaceType::Circuit, 2, 2, 140, true},
                      RaceCase{"LapKnockout", RaceType::LapKnockout, 2, 5, 140, true},  // laps follow the racers: 2
                      RaceCase{"SpeedTrap", RaceType::SpeedTrap, 2, 1, 80, false},
                      RaceCase{"Checkpoints", RaceType::Checkpoints, 2, 1, 80, false},
                      RaceCase{"Elimination", RaceType::Elimination, 3, 9, 120, false},
                      RaceCase{"Drift", RaceType::Drift, 0, 1, 80, false}),
    [](const ::testing::TestParamInfo<RaceCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dm
