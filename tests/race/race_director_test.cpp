// The race director's set-up rules: time formats, clamps, the adjustment to each race kind,
// spawning on a short grid, names, one countdown, pause and respawn.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/physics/layer_mask.h"
#include "race/race_display.h"
#include "mini_race.h"
#include "race/progress_tracker.h"
#include "race/rank_manager.h"
#include "race/statistics.h"

namespace dm {
namespace {

using test::MiniRaceTest;

// Hundredths are cut off, not rounded: 83.456 reads 01:23:45 and 59.999 stays at 00:59:99 instead
// of rolling over to a minute. Negative times read as zero, and minutes simply grow past two
// digits, so 6005.5 s (100 × 60 + 5.5) gives 100:05:50.
TEST(RaceManagerFormat, TimesReadAsMinutesSecondsAndHundredths) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, "00:00:00"}, Case{61.25f, "01:01:25"}, Case{83.456f, "01:23:45"}, Case{5.5f, "00:05:50"},
                        Case{600, "10:00:00"}, Case{-3.2f, "00:00:00"}, Case{59.999f, "00:59:99"},
                        Case{6005.5f, "100:05:50"}}) {
    EXPECT_EQ(RaceManager::FormatTime(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(RaceManager::AI_FormatTime(c.seconds), c.text) << c.seconds;
  }
}

// The result stays within 1 to max, both ends included: 8 of 6 gives 6, and 0 or -4 gives 1.
// ReplaceString takes out every occurrence wherever it stands, not just one at the end.
TEST(RaceManagerClamp, ValuesAboveTheMaximumTakeItAndNoneGoBelowOne) {
  RaceManager director;
  struct Case {
    int value, max, result;
  };
  for (const Case& c : {Case{8, 6, 6}, Case{9, 6, 6}, Case{0, 6, 1}, Case{-4, 6, 1}, Case{3, 6, 3}, Case{6, 6, 6}}) {
    EXPECT_EQ(director.SetValue(c.value, c.max), c.result) << c.value << " of " << c.max;
  }
  EXPECT_EQ(RaceManager::ReplaceString("Mule(Clone)(Clone)", "(Clone)"), "Mule");
  EXPECT_EQ(RaceManager::ReplaceString("(Clone)Iron(Clone)hide", "(Clone)"), "Ironhide");
}

// The asked values go into the director before it starts; racers, laps and timer are what it must
// hold once its rules for the race kind have run.
struct KindCase {
  RaceType kind;
  int racersAsked, lapsAsked;
  int racers, laps;
  TimerType timer;
};

class RaceKindAdjustment : public MiniRaceTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RaceKindAdjustment, SettingsFollowTheRaceKind) {
  const KindCase& c = GetParam();
  Open(10, 6, [&](RaceManager& d) {
    d._raceType = c.kind;
    d.totalRacers = c.racersAsked;
    d.totalLaps = c.lapsAsked;
  });
  EXPECT_EQ(director->totalRacers, c.racers);
  EXPECT_EQ(director->totalLaps, c.laps);
  EXPECT_EQ(director->timerType, c.timer);
  // Counts the trucks really in the scene, since totalRacers alone could be corrected without the
  // spawning following it.
  EXPECT_EQ(static_cast<int>(GameObject::FindObjectsOfType<Statistics>().size()), c.racers);
  if (c.kind == RaceType::TimeTrial) {
    EXPECT_FALSE(director->enableReplay);
    EXPECT_FALSE(director->showStartingGrid);
    // Eight seconds would cover a normal countdown from its delay to the clearing of "GO!", so a
    // race started by the countdown would show here.
    Wait(8);
    EXPECT_FALSE(director->raceStarted) << "the countdown ends at once; the start line starts a time trial";
    EXPECT_EQ(display->countdownText, "");
  }
  if (c.kind == RaceType::Elimination) {
    // The counter starts at one full elimination period because this race kind counts down.
    EXPECT_FLOAT_EQ(director->eliminationCounter, director->eliminationTime);
  }
}

// A lap knockout drops one racer a lap, so laps become racers minus one: 5 racers give 4 laps
// whatever was asked, and a lone racer is raised to 2 with 1 lap. Elimination also needs at least
// 2 racers, time trial and drift force 1, and laps stop at 1000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RaceKindAdjustment,
    ::testing::Values(KindCase{RaceType::LapKnockout, 1, 7, 2, 1, TimerType::CountUp},
                      KindCase{RaceType::LapKnockout, 5, 7, 5, 4, TimerType::CountUp},
                      KindCase{RaceType::TimeTrial, 4, 3, 1, 3, TimerType::CountUp},
                      KindCase{RaceType::Elimination, 1, 3, 2, 3, TimerType::CountDown},
                      KindCase{RaceType::Checkpoints, 4, 2, 4, 2, TimerType::CountDown},
                      KindCase{RaceType::Drift, 4, 2, 1, 2, TimerType::CountUp},
                      KindCase{RaceType::Circuit, 4, 2000, 4, 1000, TimerType::CountUp}));

TEST_F(MiniRaceTest, SixSpawnPointsTakeSixOfEightRacersAndTheLastSlotForThePlayer) {
  Open(6, 8, [](RaceManager& d) {
    d.totalRacers = 8;
    d.playerStartRank = 9;
  });
  EXPECT_EQ(director->totalRacers, 6);
  EXPECT_EQ(director->playerStartRank, 6);
  EXPECT_EQ(GameObject::FindObjectsOfType<Statistics>().size(), 6u);
  // Start ranks count from 1 and spawn points from 0, so rank 6 stands on spawnpoints[5].
  EXPECT_LT(Vec3::Distance(Player()->transform()->position(), director->spawnpoints[5]->transform()->position()), 1e-3f);
  // The ranking must take the reduced count; with the 8 asked for it would expect racers that were
  // never spawned.
  EXPECT_EQ(ranking->totalRacers, 6);
  EXPECT_EQ(ranking->currentRacers, 6);
}

// Four racers need three opponents, but there are only two templates, so going through them in
// order cannot fill the grid without repeating one.
TEST_F(MiniRaceTest, TooFewTemplatesInOrderSwitchToRandomChoiceWithRepetition) {
  Open(10, 2, [](RaceManager& d) {
    d.totalRacers = 4;
    d._aiSpawnType = RaceManager::AISpawnType::Order;
  });
  EXPECT_EQ(director->_aiSpawnType, RaceManager::AISpawnType::Randomized);
  EXPECT_TRUE(director->allowDuplicateRacers);
  EXPECT_EQ(Opponents().size(), 3u);
}

TEST_F(MiniRaceTest, RandomPlayerSlotOnAShortGridStaysOnTheGrid) {
  Open(10, 6, [](RaceManager& d) {
    d.totalRacers = 3;
    d._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Randomized;
  });
  // Expects exactly 3, the last of the three filled slots, although the grid itself has ten.
  EXPECT_EQ(director->playerStartRank, 3);
  ASSERT_NE(Player(), nullptr);
}

TEST_F(MiniRaceTest, RacersLoseCloneFromTheirNamesAndOpponentsTakeDistinctNames) {
  Open(10, 6, [](RaceManager& d) {
    // Five racers are the player and four opponents, so four names are just enough for each to be
    // used once.
    d.totalRacers = 5;
    d.opponentNamesList = {"Ann", "Bo", "Cy", "Di"};
  });
  std::vector<std::string> names;
  for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) {
    EXPECT_EQ(s->gameObject()->name().find("(Clone)"), std::string::npos);
    if (!s->IsPlayer()) names.push_back(s->racerDetails.racerName);
  }
  // Sorted so that the check does not depend on which opponent drew which name or on the order of
  // the search.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bo", "Cy", "Di"}));
  EXPECT_EQ(Player()->racerDetails.racerName, "You");
  // A name leaves the list when it is handed out, which is what keeps the names distinct.
  EXPECT_TRUE(director->opponentNamesList.empty());
}

TEST_F(MiniRaceTest, CountdownShowsThreeTwoOneGoOnceEvenWhenAskedTwice) {
  Open(10, 6);
  // A second countdown running beside the first would add extra text changes and break the count
  // of five below.
  display->StartCountDown(1.0f);  // the level-start step of later levels asks as well
  EXPECT_EQ(director->_raceState, RaceState::Racing);
  std::vector<std::pair<float, std::string>> shown;
  std::string last = display->countdownText;
  for (int i = 0; i < 60 * 8; ++i) {
    Frames(1);
    // Records only changes of text, with the time of each; the assignment inside the braces also
    // updates last for the next frame.
    if (display->countdownText != last) shown.push_back({Time::time(), last = display->countdownText});
  }
  ASSERT_EQ(shown.size(), 5u);
  const char* expected[] = {"3", "2", "1", "GO!", ""};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(shown[k].second, expected[k]);
  for (size_t k = 1; k < 5; ++k) EXPECT_NEAR(shown[k].first - shown[k - 1].first, 1.0f, 0.05f);
  EXPECT_NEAR(shown[0].first, 3.0f + 1.0f, 0.1f) << "the delay, then one second to the first number";
  EXPECT_TRUE(director->raceStarted);
}

TEST_F(MiniRaceTest, PauseDoesNothingOnTheGridOrAfterTheFinishAndTogglesWhileRacing) {
  Open(10, 6, [](RaceManager& d) { d.showStartingGrid = true; });
  director->PauseRace();
  EXPECT_EQ(director->_raceState, RaceState::StartingGrid);
  EXPECT_EQ(Time::timeScale(), 1);

  director->SwitchRaceState(RaceState::Racing);
  director->PauseRace();
  EXPECT_EQ(director->_raceState, RaceState::Paused);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(AudioListener::volume(), 0);
  director->PauseRace();
  EXPECT_EQ(director->_raceState, RaceState::Racing);
  EXPECT_EQ(Time::timeScale(), 1);

  // The state is still Racing here, so it is the raceCompleted flag alone that makes the pause do
  // nothing.
  director->raceCompleted = true;
  director->PauseRace();
  EXPECT_EQ(director->_raceState, RaceState::Racing);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MiniRaceTest, RespawnedOpponentPassesThroughOthersForThreeSecondsAndThePlayerNever) {
  Open(10, 6, [](RaceManager& d) { d.totalRacers = 2; });
  StartRace();
  Statistics* opponent = Opponents().front();
  // The child objects are there because the layer change is checked on the parts below the root,
  // not on the root itself.
  GameObject* part = GameObject::Create("Body", opponent->transform());
  GameObject* playerPart = GameObject::Create("Body", Player()->transform());
  director->RespawnRacer(opponent->gameObject(), nodes[4], 3.0f);
  director->RespawnRacer(Player()->gameObject(), nodes[6], 3.0f);
  // Respawning places the truck 10 units above the node; this is read before any frame runs, so it
  // has not begun to fall.
  EXPECT_LT(Vec3::Distance(opponent->transform()->position(), nodes[4]->transform()->position() + Vector3(0, 10, 0)), 1e-3f);
  EXPECT_EQ(part->layer(), LayerMask::kIgnoreCollision);
  EXPECT_EQ(opponent->gameObject()->layer(), LayerMask::kDefault) << "the root keeps its layer";
  EXPECT_EQ(playerPart->layer(), LayerMask::kDefault);
  // The two waits bracket the 3 seconds passed to RespawnRacer: still ignoring collisions at 2.9
  // s, back on the default layer by 3.1 s.
  Wait(2.9f);
  EXPECT_EQ(part->layer(), LayerMask::kIgnoreCollision);
  Wait(0.2f);
  EXPECT_EQ(part->layer(), LayerMask::kDefault);
}

}  // namespace
}  // namespace dm
