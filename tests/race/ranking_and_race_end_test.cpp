// Ranking and the race end: ties, speed-trap totals and drift grades; the finish with its
// reward and unlocking by position; the player's elimination and its fail panel; a replay
// viewed after the finish leaving those still running unfinished.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "race/race_display.h"
#include "mini_race.h"
#include "race/drift_point_controller.h"
#include "race/opponent_control.h"
#include "race/progress_tracker.h"
#include "race/rank_manager.h"
#include "race/replay_manager.h"
#include "race/statistics.h"

namespace dm {
namespace {

using test::MiniRaceTest;

// The ranking tests write each racer's completion directly and then wait, so the ranks they check
// come from known values and not from driving. OpenThree has to run first: it fills racers, which
// the test bodies index.
class RankingTest : public MiniRaceTest {
 protected:
  // Three racers whose completions the test sets by hand.
  void OpenThree(RaceType kind = RaceType::Circuit) {
    Open(10, 6, [kind](RaceManager& d) {
      d._raceType = kind;
      d.totalRacers = 3;
    });
    for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) {
      // With its tracker still enabled, a racer's raceCompletion could be overwritten between Set
      // and the check.
      s->GetComponent<ProgressTracker>()->SetEnabled(false);
      racers.push_back(s);
    }
  }
  // Each call writes both fields, so leaving out speedRecord puts it back to 0.
  void Set(Statistics* s, float completion, float speedRecord = 0) {
    s->GetComponent<ProgressTracker>()->raceCompletion = completion;
    s->speedRecord = speedRecord;
  }
  // Kept in the order the search returned them: an index means the same racer throughout a test
  // but says nothing about its place.
  std::vector<Statistics*> racers;
};

TEST_F(RankingTest, EqualCompletionsKeepTheirPreviousOrder) {
  OpenThree();
  // Both orders are tried, so a tie settled by list order would fail one of them. In case 1,
  // racers[1] leads with 30 and racers[0] rises from 20 to 30; racers[1] must stay first.
  for (int first : {0, 1}) {
    Set(racers[static_cast<size_t>(first)], 30);
    Set(racers[static_cast<size_t>(1 - first)], 20);
    Set(racers[2], 10);
    Wait(0.6f);
    ASSERT_EQ(racers[static_cast<size_t>(first)]->rank, 1);
    Set(racers[static_cast<size_t>(1 - first)], 30);  // level with the leader
    Wait(1.1f);
    EXPECT_EQ(racers[static_cast<size_t>(first)]->rank, 1) << "case " << first;
    EXPECT_EQ(racers[static_cast<size_t>(1 - first)]->rank, 2) << "case " << first;
  }
}

TEST_F(RankingTest, SpeedTrapTotalsRankRegardlessOfTrackPosition) {
  OpenThree(RaceType::SpeedTrap);
  // By completion the order would be racers 0, 2, 1; by speed record it is 1, 2, 0. Racer 2 is
  // second either way, so the first and last places tell the two rules apart.
  Set(racers[0], 60, 120);
  Set(racers[1], 10, 310);
  Set(racers[2], 40, 200);
  Wait(0.6f);
  EXPECT_EQ(racers[1]->rank, 1);
  EXPECT_EQ(racers[2]->rank, 2);
  EXPECT_EQ(racers[0]->rank, 3);
}

TEST_F(MiniRaceTest, DriftPointsGiveMedalGrades) {
  Open(10, 6, [](RaceManager& d) { d._raceType = RaceType::Drift; });
  Statistics* player = Player();
  auto* drifter = player->GetComponent<DriftPointController>();
  ASSERT_NE(drifter, nullptr) << "a drift race gives the player a drift scorer";
  struct Case {
    float points;
    int rank;
  };
  // A limit belongs to the better grade: 10000 still gives 1, 5000 gives 2 and 1000 gives 3, while
  // 999 drops to 4.
  for (const Case& c : {Case{12000, 1}, Case{10000, 1}, Case{7200, 2}, Case{5000, 2}, Case{1000, 3}, Case{999, 4}, Case{0, 4}}) {
    drifter->totalDriftPoints = c.points;
    Wait(0.6f);
    EXPECT_EQ(player->rank, c.rank) << c.points;
  }
}

TEST_F(RankingTest, AKnockedOutRacerLeavesTheRankingAndTheLastPlaceIsStillRacing) {
  OpenThree();
  Set(racers[0], 50);
  Set(racers[1], 40);
  Set(racers[2], 30);
  Wait(0.6f);
  director->KnockoutRacer(racers[0]);  // the leader runs out of time
  EXPECT_EQ(ranking->currentRacers, 2);
  EXPECT_EQ(ranking->totalRacers, 3);
  // racers[0] keeps its completion of 50, which lies between 55 and 45. If it still counted,
  // racers[1] would come third, so its second place shows that the knocked-out racer is passed
  // over.
  Set(racers[1], 45);
  Set(racers[2], 55);
  Wait(1.1f);
  EXPECT_EQ(racers[2]->rank, 1);
  EXPECT_EQ(racers[1]->rank, 2);
  EXPECT_EQ(racers[0]->rank, 1) << "no new rank once out";
  EXPECT_EQ(director->GetLastPlace(), racers[1]);
}

// The first three numbers are the state before the finish and the position passed to EndRace; the
// rest is what the preferences, the menu level and the display must hold afterwards.
struct EndCase {
  int level, unlocked, rank;
  int unlockedAfter, levelAfter;
  const char* text;
};

class RaceEndTest : public MiniRaceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RaceEndTest, FinishPaysByPositionAndOpensTheNextLevelOnlyForAWinOnTheNewest) {
  const EndCase& c = GetParam();
  MenuManager::CurrentLevel = c.level;
  Prefs::SetInt(PrefKeys::kUnlockedLevels, c.unlocked);
  Open(10, 6, [](RaceManager& d) { d.totalRacers = 1; });
  StartRace();
  // The position is handed in directly, so a race with a single racer can still end in third or
  // fourth place.
  director->EndRace(c.rank);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kUnlockedLevels), c.unlockedAfter);
  EXPECT_EQ(MenuManager::CurrentLevel, c.levelAfter);
  EXPECT_EQ(display->finishedWord, c.text);
  // The amount is the same 336 in every case, whatever the rank; only rewardPosition follows it.
  EXPECT_EQ(display->rewardCurrency, 336);
  EXPECT_EQ(display->rewardPosition, c.rank);
  EXPECT_TRUE(director->raceCompleted);
  // raceCompleted is set at once, but the state changes later. The checks at 1.4 s and 1.6 s
  // bracket the 1.5 s delay.
  Wait(1.4f);
  EXPECT_EQ(director->_raceState, RaceState::Racing);
  Wait(0.2f);
  EXPECT_EQ(director->_raceState, RaceState::Complete) << "1.5 s after the finish";
  director->PauseRace();
  EXPECT_EQ(director->_raceState, RaceState::Complete) << "no pause after the finish";
}

// On the newest level (3 of 3), ranks 1 and 3 both open level 4. Rank 4 opens nothing and moves
// the current level back from 3 to 2. With 5 levels already open, winning level 3 changes neither
// number.
INSTANTIATE_TEST_SUITE_P(Positions, RaceEndTest,
                         ::testing::Values(EndCase{3, 3, 1, 4, 3, "RACE COMPLETED"}, EndCase{3, 3, 3, 4, 3, "RACE COMPLETED"},
                                           EndCase{3, 3, 4, 3, 2, "You lost the race"},
                                           EndCase{3, 5, 1, 5, 3, "RACE COMPLETED"}));

TEST_F(MiniRaceTest, ThePlayerInLastPlaceIsEliminatedAndTheFailPanelFollowsTwoSecondsLater) {
  Open(10, 6, [](RaceManager& d) {
    d._raceType = RaceType::Elimination;
    d.totalRacers = 3;
    d.playerStartRank = 3;
  });
  StartRace();
  // The checks at 29.5 s and 30.5 s bracket the elimination at 30 s.
  Wait(29.5f);
  EXPECT_FALSE(Player()->knockedOut);
  Wait(1.0f);
  ASSERT_TRUE(Player()->knockedOut) << "the back of the grid is last after 30 s";
  // The comparison is case-sensitive, so these are two separate messages and both must have been
  // shown.
  EXPECT_NE(std::find(display->shownInfos.begin(), display->shownInfos.end(), "you eliminated."), display->shownInfos.end());
  EXPECT_NE(std::find(display->shownInfos.begin(), display->shownInfos.end(), "You eliminated."), display->shownInfos.end());
  EXPECT_EQ(ranking->currentRacers, 2);
  Wait(1.3f);  // 31.8 s: the knock-out came at 30 s
  EXPECT_NE(director->_raceState, RaceState::KnockedOut);
  // This brings the clock to 32.1 s, just past two seconds after the knock-out. The race state
  // lags behind the player's knockedOut flag by that much.
  Wait(0.3f);
  EXPECT_EQ(director->_raceState, RaceState::KnockedOut);
  EXPECT_EQ(display->failTitleText, "ELIMINATED");
  EXPECT_EQ(display->failReasonText, "You were eliminated from the race.");
}

// The replay takes every truck from its driver at the race's end, but a racer still running
// then has not finished: the results keep it running, and the replayed truck crossing the
// line or the clock going on must not finish it, give it a lap or move its place.
TEST_F(MiniRaceTest, AReplayViewedAfterTheFinishLeavesARacerStillRunningUnfinished) {
  Open(10, 6, [](RaceManager& d) {
    d.totalRacers = 2;
    d.totalLaps = 1;
    d.continueAfterFinish = false;
  });
  auto* recorder = director->gameObject()->AddComponent<ReplayManager>();
  StartRace();
  Statistics* player = Player();
  Statistics* rival = Opponents().front();
  rival->GetComponent<OpponentControl>()->SetEnabled(false);  // it stays on the grid
  Drive(player, 0, LapLength() + 5);
  ASSERT_TRUE(player->finishedRace);
  // Longer than the 1.5 s the race takes to reach Complete after a finish.
  Wait(2);
  ASSERT_EQ(director->_raceState, RaceState::Complete);
  ASSERT_FALSE(rival->finishedRace);
  const float rivalTime = rival->totalTimeCounter;
  const int rivalRank = rival->rank, playerRank = player->rank;

  // Hand-made records replace whatever was recorded: each truck gets 30 copies of its present
  // pose, so playback itself carries nobody over the line. TotalFrames below has to match that 30.
  recorder->racers.clear();
  for (Statistics* s : {player, rival}) {
    Racer record;
    record.racer = s->gameObject();
    record.vehicleState.assign(30, VehicleState{s->transform()->position(), s->transform()->rotation()});
    recorder->racers.push_back(record);
  }
  recorder->TotalFrames = 30;
  recorder->ViewReplay();
  ASSERT_EQ(director->_raceState, RaceState::Replay);
  EXPECT_TRUE(player->finishedRace);
  EXPECT_FALSE(rival->finishedRace) << "stopped for the replay, not finished";
  // In a running race this drive would complete the rival's only lap. The checks come after
  // ExitReplay, so they also cover a finish or rank change made on leaving the replay.
  Drive(rival, 0, LapLength() + 5);  // as a replayed truck would go over the line
  Wait(1);
  recorder->ExitReplay();
  Wait(1);
  EXPECT_FALSE(rival->finishedRace);
  EXPECT_EQ(rival->lap, 1);
  EXPECT_FLOAT_EQ(rival->totalTimeCounter, rivalTime) << "its clock stopped with the race";
  EXPECT_EQ(rival->rank, rivalRank);
  EXPECT_EQ(player->rank, playerRank);
}

}  // namespace
}  // namespace dm
