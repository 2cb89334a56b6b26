// Racer statistics on the small round track: laps counted only after the last node, the last
// lap and the finish, time trials that never finish, the checkpoint clock running out, the
// flipped respawn, the wrong-way timer and the track's stored best lap.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/layer_mask.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "frontend/pref_keys.h"
#include "race/race_display.h"
#include "mini_race.h"
#include "race/ghost_vehicle.h"
#include "race/progress_tracker.h"
#include "race/statistics.h"
#include "vehicle/player_camera.h"

namespace dm {
namespace {

using test::MiniRaceTest;

// Counts exact matches among the messages shown so far, so tests can tell a message shown once
// from one repeated.
int Shown(const RaceDisplay* display, const std::string& text) {
  return static_cast<int>(std::count(display->shownInfos.begin(), display->shownInfos.end(), text));
}

// Walks one truck through three laps, mixing driven crossings with direct calls to the line's
// trigger. The lap number starts at 1 and may rise only when the last node has been passed since
// the previous count.
TEST_F(MiniRaceTest, LapCountsOnlyAfterTheLastNodeAndTheLastLapEndsTheRace) {
  Open(10, 6, [](RaceManager& d) {
    d.totalRacers = 1;
    d.totalLaps = 3;
  });
  StartRace();
  Statistics* player = Player();
  player->OnTriggerEnter(finish);
  EXPECT_EQ(player->lap, 1) << "the line on the grid, before any node";
  const float lap = LapLength();
  // Positions are distances along the route from the line, so -14 is on the grid, 14 behind it.
  Drive(player, -14, lap * 0.5f);
  player->OnTriggerEnter(finish);
  EXPECT_EQ(player->lap, 1) << "half a lap: the last node is still ahead";
  // The drive stops 1 short of the line with the last node passed, so the next trigger call is the
  // one that counts.
  Drive(player, lap * 0.5f, lap - 1);
  // A truck's colliders can meet the line one after the other in the same step.
  player->OnTriggerEnter(finish);
  // The second call must find the lap already counted, or one crossing would score two laps.
  player->OnTriggerEnter(finish);
  EXPECT_EQ(player->lap, 2);
  Drive(player, lap - 1, lap + 5);
  player->OnTriggerEnter(finish);
  EXPECT_EQ(player->lap, 2) << "a second crossing without going round again";
  EXPECT_EQ(Shown(display, "Final Lap!"), 0);
  // Here the drive itself crosses the line, at 2 * lap, with no trigger call by hand. Lap 3 of 3
  // begins, which is when the message is due.
  Drive(player, lap + 5, 2 * lap + 5);
  EXPECT_EQ(player->lap, 3);
  EXPECT_EQ(Shown(display, "Final Lap!"), 1);
  EXPECT_FALSE(player->finishedRace);
  Drive(player, 2 * lap + 5, 3 * lap + 5);
  // The counter goes one past totalLaps when the race ends: three laps done leave it at 4.
  EXPECT_EQ(player->lap, 4);
  EXPECT_TRUE(player->finishedRace);
  EXPECT_TRUE(director->raceCompleted);
  EXPECT_EQ(Shown(display, "Final Lap!"), 1);
}

TEST_F(MiniRaceTest, TimeTrialLapsNeverFinishTheRace) {
  Open(10, 6, [](RaceManager& d) {
    d._raceType = RaceType::TimeTrial;
    d.totalLaps = 2;
    d.enableGhostVehicle = false;
  });
  Statistics* player = Player();
  EXPECT_EQ(director->_raceState, RaceState::Racing);
  EXPECT_FALSE(director->raceStarted);
  const float lap = LapLength();
  // The drive crosses the line five times, at 0 and after each of four laps. The first crossing
  // starts the clock and the other four raise the lap from 1 to 5, well past totalLaps of 2.
  Drive(player, -14, 4 * lap + 5);
  EXPECT_TRUE(director->raceStarted) << "the first crossing of the line started it";
  EXPECT_EQ(player->lap, 5);
  EXPECT_FALSE(player->finishedRace);
  EXPECT_FALSE(director->raceCompleted);
}

// The number of recorded frames serves as the lap's fingerprint: a slower lap takes longer and so
// records more frames, and an unchanged count means the ghost was not replaced.
TEST_F(MiniRaceTest, TheGhostReplaysTheBestLapSoFar) {
  Open(10, 6, [](RaceManager& d) { d._raceType = RaceType::TimeTrial; });
  Statistics* player = Player();
  const float lap = LapLength();
  Drive(player, -14, lap + 1, 25);  // the rolling start, then a quick lap
  ASSERT_TRUE(director->activeGhostCar);
  const size_t quick = director->activeGhostCar->GetComponent<GhostVehicle>()->frames.size();
  // A lap at speed 25 takes lap / 25 seconds and is recorded at 50 frames a second; the tolerance
  // of 10 frames is 0.2 s.
  EXPECT_NEAR(static_cast<float>(quick), lap / 25 * 50, 10);
  // Two slower laps (the second quicker than the first of them): the quick lap stays the ghost's.
  Drive(player, lap + 1, 2 * lap + 1, 15);
  EXPECT_EQ(director->activeGhostCar->GetComponent<GhostVehicle>()->frames.size(), quick);
  // Speed 20 beats the previous lap at 15 but not the first at 25, so comparing only with the lap
  // before would wrongly replace the ghost.
  Drive(player, 2 * lap + 1, 3 * lap + 1, 20);
  EXPECT_EQ(director->activeGhostCar->GetComponent<GhostVehicle>()->frames.size(), quick);
  EXPECT_EQ(GameObject::FindObjectsOfType<GhostVehicle>().size(), 2u) << "the player's recorder and one ghost";
  EXPECT_TRUE(director->activeGhostCar->GetComponent<GhostVehicle>()->play);
  EXPECT_EQ(director->activeGhostCar->tag(), "Untagged");
}

TEST_F(MiniRaceTest, CheckpointClockRunningOutTimesThePlayerOutAndTheFailHintPlays) {
  // Two time gates, at 100 and 200 along the route, are worth 5 s each; the speed trap between
  // them must not be counted.
  Open(10, 6, [](RaceManager& d) {
    d._raceType = RaceType::Checkpoints;
    d.totalRacers = 1;
    d.initialCheckpointTime = 10;
  }, {{Checkpoint::CheckpointType::TimeCheckpoint, 100, 5}, {Checkpoint::CheckpointType::TimeCheckpoint, 200, 5},
      {Checkpoint::CheckpointType::Speedtrap, 150, 0}});
  GameObject* panel = GameObject::Create("HintPanel");
  display->HintFailImage = GameObject::Create("HintFailImage", panel->transform())->AddComponent<Image>();
  // The panel starts hidden, so finding it active later proves that the hint opened it.
  panel->SetActive(false);
  auto* camera = GameObject::Create("PlayerCamera")->AddComponent<PlayerCamera>();
  StartRace();
  Statistics* player = Player();
  EXPECT_EQ(player->checkpoints.size(), 2u) << "speed traps do not count in a checkpoint race";
  EXPECT_FLOAT_EQ(player->lapTimeCounter, 10);
  Drive(player, -14, 120);  // 5.4 s to pass the first gate
  EXPECT_EQ(player->checkpoint, 1);
  // From -14 to 120 is 134 at speed 25, or 5.36 s. The clock therefore reads 10 - 5.36 + 5 = 9.64
  // s.
  EXPECT_NEAR(player->lapTimeCounter, 10 - 134.0f / 25 + 5, 0.1f);
  EXPECT_EQ(Shown(display, "+ 00:05:00"), 1);
  const float left = player->lapTimeCounter;
  // The truck stands at 120, short of the gate at 200, so no more time is added. The two waits
  // check 0.2 s before the clock runs out and 0.1 s after.
  Wait(left - 0.2f);
  EXPECT_FALSE(player->knockedOut) << "the next gate missed, with a little time left";
  Wait(0.3f);
  ASSERT_TRUE(player->knockedOut);
  EXPECT_EQ(Shown(display, "you timed out."), 1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(camera->greyScale);
  // The hint fills from 0.1 to 1 in 0.5 s, holds 1 s, then empties from 0.92 in 0.5 s.
  std::vector<float> fills;
  // At 60 frames a second, and with about 0.1 s of the hint already gone in the wait above, sample
  // 30 lies near 0.6 s, just after the fill. Sample 80 lies near 1.4 s, in the hold, and sample
  // 100 near 1.8 s, partway through the emptying, which ends at 2 s.
  for (int i = 0; i < 60 * 3; ++i) {
    Frames(1);
    fills.push_back(display->HintFailImage->fillAmount());
  }
  EXPECT_GT(fills[3], 0.1f);
  EXPECT_FLOAT_EQ(fills[30], 1.0f);
  EXPECT_FLOAT_EQ(fills[80], 1.0f) << "held";
  EXPECT_LT(fills[100], 0.92f);
  EXPECT_GT(fills[100], 0.0f);
  EXPECT_FLOAT_EQ(fills.back(), 0.0f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(camera->greyScale);
  EXPECT_EQ(director->_raceState, RaceState::KnockedOut);
  EXPECT_EQ(display->failTitleText, "TIMED OUT");
  EXPECT_EQ(display->failReasonText, "You ran out of time.");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kUnlockedLevels), 3);
}

TEST_F(MiniRaceTest, AFlippedOpponentIsPutBackAboveItsLastNodeAfterFiveSeconds) {
  Open(10, 6, [](RaceManager& d) { d.totalRacers = 2; });
  StartRace();
  Statistics* opponent = Opponents().front();
  GameObject* part = GameObject::Create("Body", opponent->transform());
  // The drive gives the opponent a last passed node, which the respawn needs as its target.
  Drive(opponent, -21, 60);
  GameObject* last = opponent->lastPassedNode.Get();
  ASSERT_NE(last, nullptr);
  // Half a turn about its own forward axis puts the truck on its back without moving it.
  opponent->transform()->SetRotation(opponent->transform()->rotation() * Quat::Euler(0, 0, 180));
  const Vector3 lying = opponent->transform()->position();
  // 4.9 s must leave the truck where it lies, and 0.2 s more takes it past the five-second limit.
  Wait(4.9f);
  EXPECT_LT(Vec3::Distance(opponent->transform()->position(), lying), 1e-3f);
  Wait(0.2f);
  EXPECT_LT(Vec3::Distance(opponent->transform()->position(), last->transform()->position() + Vector3(0, 10, 0)), 1e-3f);
  EXPECT_EQ(part->layer(), LayerMask::kIgnoreCollision);
  // An up vector with y near 1 shows that the respawn also turned the truck upright, not just
  // moved it.
  EXPECT_NEAR(opponent->transform()->up().y, 1, 1e-3f);
}

TEST_F(MiniRaceTest, WrongWayNeedsASecondAgainstTheRouteAtSpeedAndStoppingClearsIt) {
  Open(10, 6, [](RaceManager& d) { d.totalRacers = 1; });
  StartRace();
  Statistics* player = Player();
  Drive(player, -14, 60);
  // 20 of route at speed 20 lasts one second, so the timer is running but has not yet reached its
  // limit.
  Drive(player, 60, 40, 20);  // one second backwards, facing back along the route
  EXPECT_GT(player->wrongwayTimer, 0.5f);
  EXPECT_LT(player->wrongwayTimer, 1.0f);
  EXPECT_FALSE(player->goingWrongway);
  // A second stretch of the same length brings the total to about two seconds, past the limit of
  // one.
  Drive(player, 40, 20, 20);
  EXPECT_TRUE(player->goingWrongway);
  Wait(1.5f);  // standing still
  EXPECT_EQ(player->wrongwayTimer, 0);
  EXPECT_FALSE(player->goingWrongway);
}

// Lap times are written straight into the counter and NewLap is called by hand, so no driving is
// needed. Ten laps are allowed, so three calls cannot end the race.
TEST_F(MiniRaceTest, FirstLapIsStoredAsTheTracksBestAndOnlyAFasterOneReplacesIt) {
  Open(10, 6, [](RaceManager& d) {
    d.totalRacers = 1;
    d.totalLaps = 10;
  });
  StartRace();
  Statistics* player = Player();
  const std::string text = PrefKeys::BestTimeKey("MiniTrack"), seconds = PrefKeys::BestTimeFloatKey("MiniTrack");
  struct Lap {
    float time;
    float stored;
  };
  // The first lap has nothing to beat and is stored, 45.5 s replaces 50 s, and 61 s leaves 45.5 s
  // in place. Two improvements mean two messages below.
  for (const Lap& l : {Lap{50, 50}, Lap{45.5f, 45.5f}, Lap{61, 45.5f}}) {
    player->lapTimeCounter = l.time;
    player->NewLap();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(seconds), l.stored) << l.time;
    EXPECT_EQ(Prefs::GetString(text), RaceManager::FormatTime(l.stored));
  }
  EXPECT_EQ(Shown(display, "New best time!"), 2);
  EXPECT_FLOAT_EQ(player->bestLapCounter, 45.5f);
}

TEST_F(MiniRaceTest, ACountDownClockIsNotStoredAsABestLap) {
  Open(10, 6, [](RaceManager& d) {
    d._raceType = RaceType::Checkpoints;
    d.totalRacers = 1;
  });
  StartRace();
  // The counter runs down in this race kind, so 7 is not a lap time; stored as one, it would be a
  // record that hardly any real lap could beat.
  Player()->lapTimeCounter = 7;  // time left on the clock
  Player()->NewLap();
  EXPECT_FALSE(Prefs::HasKey(PrefKeys::BestTimeFloatKey("MiniTrack")));
}

}  // namespace
}  // namespace dm
