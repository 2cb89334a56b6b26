// The race preferences copied into the director, and the level set-up: the level's track,
// its containers handed over, speed traps or checkpoints shown, the main container last,
// and the level-start step.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine_fixture.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "race/race_display.h"
#include "race/data_loader.h"
#include "race/levelmanager.h"
#include "race/race_manager.h"
#include "race/track_manager.h"

namespace dm {
namespace {

// Checks two steps that come before a race: a DataLoader copying the stored choices into the
// RaceManager, and a Levelmanager readying the chosen level. Each fixture builds just the objects
// its step touches; the tests run the step, then compare the director's fields, the active flags
// and the log. Stored preferences and the MenuManager statics outlive a test's objects, so the
// fixtures clear or reset them around each test.
class DataLoaderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::DeleteAll();
    director = GameObject::Create("RaceManager")->AddComponent<RaceManager>();
    // Marks the tests look for later: a load that finds no usable text must leave Hard and Drift
    // standing.
    director->aiDifficulty = AiDifficulty::Hard;
    director->_raceType = RaceType::Drift;
    loader = GameObject::Create("DataLoader")->AddComponent<DataLoader>();
    for (const char* name : {"Mule", "Roadrunner"}) {
      GameObject* t = GameObject::Create(name);
      t->SetActive(false);
      loader->PlayerTrucks.emplace_back(t);
    }
    director->playerCar = loader->PlayerTrucks[0];
  }
  void TearDown() override {
    Prefs::DeleteAll();
    MenuManager::vehicleIndex = 0;
    EngineTest::TearDown();
  }
  RaceManager* director = nullptr;
  DataLoader* loader = nullptr;
};

TEST_F(DataLoaderTest, NoStoredChoicesLeaveTheScenesValues) {
  loader->LoadRacePreferences();
  EXPECT_EQ(director->totalRacers, 4);
  EXPECT_EQ(director->totalLaps, 3);
  EXPECT_EQ(director->playerName, "You");
  EXPECT_EQ(director->aiDifficulty, AiDifficulty::Hard);
  EXPECT_EQ(director->_raceType, RaceType::Drift);
  EXPECT_EQ(director->playerCar.Get(), loader->PlayerTrucks[0].Get());
}

TEST_F(DataLoaderTest, StoredChoicesReachTheDirector) {
  MenuManager::vehicleIndex = 1;
  Prefs::SetString(PrefKeys::kPlayerVehicle, "Roadrunner");
  Prefs::SetString(PrefKeys::kPlayerName, "Kit");
  Prefs::SetInt(PrefKeys::kLaps, 5);
  Prefs::SetInt(PrefKeys::kOpponents, 3);
  // Spelled as the enumerator is; the next test shows that "Medium" is not recognised.
  Prefs::SetString(PrefKeys::kAiDifficulty, "Meduim");
  Prefs::SetString(PrefKeys::kRaceType, "SpeedTrap");
  loader->LoadRacePreferences();
  EXPECT_EQ(director->playerCar.Get(), loader->PlayerTrucks[1].Get());
  EXPECT_EQ(director->playerName, "Kit");
  EXPECT_EQ(director->totalLaps, 5);
  EXPECT_EQ(director->totalRacers, 4) << "the opponents and the player";
  EXPECT_EQ(director->aiDifficulty, AiDifficulty::Meduim);
  EXPECT_EQ(director->_raceType, RaceType::SpeedTrap);
  // totalRacers is 4 with nothing stored as well, so the "Loading Racers : 4" line is what shows
  // that the stored 3 was read and the player added.
  for (const char* line : {"Loading Player Vehicle : Roadrunner", "Loading Player Name : Kit", "Loading Laps : 5",
                           "Loading Racers : 4", "Loading AI Difficulty : Meduim", "Loading Race Type : SpeedTrap"}) {
    EXPECT_TRUE(Log::Contains(line)) << line;
  }
}

TEST_F(DataLoaderTest, TextsTheDirectorDoesNotKnowChangeNothing) {
  struct Case {
    const char* difficulty;
    const char* raceType;
    const char* name;
  };
  // Near misses count as unknown: "Medium" is not the enumerator's spelling, and "hard" differs
  // from Hard in case. Nothing is reset between rounds, so a value changed by one round would also
  // show in the next.
  for (const Case& c : {Case{"Custom", "", ""}, Case{"Medium", "circuit", ""}, Case{"hard", "Sprint", ""}}) {
    Prefs::SetString(PrefKeys::kAiDifficulty, c.difficulty);
    Prefs::SetString(PrefKeys::kRaceType, c.raceType);
    Prefs::SetString(PrefKeys::kPlayerName, c.name);
    loader->LoadRacePreferences();
    EXPECT_EQ(director->aiDifficulty, AiDifficulty::Hard) << c.difficulty;
    EXPECT_EQ(director->_raceType, RaceType::Drift) << c.raceType;
    EXPECT_EQ(director->playerName, "You");
  }
  EXPECT_FALSE(Log::Contains("Loading AI Difficulty"));
  EXPECT_FALSE(Log::Contains("Loading Race Type"));
  EXPECT_EQ(Log::Count("Race type was not loaded"), 1) << "only the empty text says so";
}

TEST_F(DataLoaderTest, ADirectorAskedToLoadWithoutALoaderWarnsAndKeepsItsValues) {
  Destroy(loader->gameObject());
  Frames(1);
  GameObject* holder = GameObject::Create("Holder");
  // Kept inactive so that loadRacePreferences is set before the component wakes. The warning is
  // expected as soon as the holder is activated, with no frame in between.
  holder->SetActive(false);
  auto* second = holder->AddComponent<RaceManager>();
  second->loadRacePreferences = true;
  holder->SetActive(true);
  EXPECT_TRUE(Log::Contains("Add a DataLoader component to your scene to load race preferences!"));
  EXPECT_EQ(second->totalRacers, 4);
}

// A track with its parts, a display, and a director under an inactive main container, joined by a
// Levelmanager whose Start and EnableHelpPopups the tests call by hand.
class LevelSetupTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::DeleteAll();
    GameObject* root = GameObject::Create("Track_Test");
    track = root->AddComponent<TrackManager>();
    // Each part is an object of its own, so the pointer comparisons can tell when a container
    // lands in the wrong field.
    for (auto* field : {&track->SpeedTrapObj, &track->CheckPointObj, &track->mPathContainer, &track->SpawnPointObj,
                        &track->MainChecpointkParent}) {
      *field = GameObject::Create("Part", root->transform());
    }
    root->SetActive(false);
    display = GameObject::Create("RaceDisplay")->AddComponent<RaceDisplay>();
    display->HelpPopups = GameObject::Create("HelpPopups");
    display->HelpPopups->SetActive(false);
    main = GameObject::Create("MainContainer");
    main->SetActive(false);
    director = GameObject::Create("RaceManager", main->transform())->AddComponent<RaceManager>();
    setup = GameObject::Create("LevelManager")->AddComponent<Levelmanager>();
    setup->MainContainer = main;
    setup->RaceMObj = director;
    // Level 3 uses index 2, the level minus one. The other slots are null, so no other index leads
    // to the track.
    setup->AllMyTracks = {nullptr, nullptr, track, nullptr, nullptr, nullptr};
  }
  void TearDown() override {
    Prefs::DeleteAll();
    MenuManager::CurrentLevel = 1;
    // The first level leaves the time scale at 0, which would hold time still for whatever runs
    // next.
    Time::SetTimeScale(1);
    EngineTest::TearDown();
  }
  TrackManager* track = nullptr;
  RaceDisplay* display = nullptr;
  GameObject* main = nullptr;
  RaceManager* director = nullptr;
  Levelmanager* setup = nullptr;
};

TEST_F(LevelSetupTest, TheLevelsTrackIsActivatedAndHandedOverBeforeTheRaceWakes) {
  // One scene serves all three rounds, so the second must switch off the speed traps the first
  // left on. Circuit expects the checkpoints too: here SpeedTrap alone hides them.
  for (const char* kind : {"SpeedTrap", "Checkpoints", "Circuit"}) {
    MenuManager::CurrentLevel = 3;
    Prefs::SetString(PrefKeys::kRaceType, kind);
    setup->Start();
    const bool traps = std::string(kind) == "SpeedTrap";
    EXPECT_TRUE(track->gameObject()->activeSelf());
    EXPECT_EQ(track->SpeedTrapObj->activeSelf(), traps) << kind;
    EXPECT_EQ(track->CheckPointObj->activeSelf(), !traps) << kind;
    EXPECT_EQ(director->pathContainer.Get(), track->mPathContainer.Get());
    EXPECT_EQ(director->spawnpointContainer.Get(), track->SpawnPointObj.Get());
    EXPECT_EQ(director->checkpointContainer.Get(), track->MainChecpointkParent.Get());
    EXPECT_TRUE(main->activeSelf());
    EXPECT_EQ(Levelmanager::RetryLevelNum, 3);
  }
  EXPECT_TRUE(Log::Contains("Ttrack index before clicking on retry btn::3"));
}

TEST_F(LevelSetupTest, LevelStartShowsHelpOnTheFirstLevelAndCountsDownFromTheSixth) {
  struct Case {
    int level;
    float timeScale;
    bool help;
    bool countdown;
  };
  for (const Case& c : {Case{1, 0, true, false}, Case{3, 1, false, false}, Case{6, 1, false, true}}) {
    MenuManager::CurrentLevel = c.level;
    display->HelpPopups->SetActive(false);
    int asked = 0;
    // Takes the place of the display's countdown and ends at once, counting its runs. The count is
    // read with no frame in between, so the routine has to begin within EnableHelpPopups.
    display->countdown = [&asked](float delay) -> Routine {
      EXPECT_FLOAT_EQ(delay, 1.0f);
      ++asked;
      co_return;
    };
    // Half speed is none of the expected results, so a 0 or 1 afterwards shows that the call set
    // it.
    Time::SetTimeScale(0.5f);
    setup->EnableHelpPopups();
    EXPECT_EQ(Time::timeScale(), c.timeScale) << c.level;
    EXPECT_EQ(display->HelpPopups->activeSelf(), c.help) << c.level;
    EXPECT_EQ(asked, c.countdown ? 1 : 0) << c.level;
  }
}

}  // namespace
}  // namespace dm
