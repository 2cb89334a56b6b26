// The race replay on the physics test ground: three trucks recorded while they drive, then
// played back at normal speed (each truck where it was at the same frame), and the replay
// panel's operations: speed toggles, pause, rewind, the loop at the last frame, and a replay
// viewed after one that started by itself.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skid_marks.h"
#include "race/replay_manager.h"
#include "race/statistics.h"
#include "race_test.h"

namespace dm {
namespace {

class ReplayTest : public test::RaceTest {
 protected:
  static constexpr int kTicks = 150;

  void SetUp() override {
    RaceTest::SetUp();
    // Made before the trucks, as the director's object is: its step runs before theirs.
    recorder = GameObject::Create("RaceManager")->AddComponent<ReplayManager>();
    for (int i = 0; i < 3; ++i) trucks.push_back(SpawnTruck(Vector3(static_cast<float>(i) * 6, 0, 0)));
    Ticks(20);  // settled on their springs
  }

  // Drives the trucks for kTicks physics steps with changing inputs while recording, and
  // keeps where each truck was after every step.
  void RecordDrive() {
    std::vector<Statistics*> stats;
    for (auto& t : trucks) stats.push_back(t.root()->AddComponent<Statistics>());
    recorder->GetRacersAndStartRecording(stats);
    for (int tick = 0; tick < kTicks; ++tick) {
      for (size_t i = 0; i < trucks.size(); ++i) {
        Car_Controller* c = trucks[i].controller;
        c->motorInput = tick < 120 ? 1.0f : 0.0f;
        c->brakeInput = tick >= 120 ? 0.6f : 0.0f;
        c->steerInput = std::sin(static_cast<float>(tick) * 0.05f + static_cast<float>(i)) * 0.6f;
      }
      Ticks(1);
      std::vector<Vector3> where;
      for (auto& t : trucks) where.push_back(t.root()->transform()->position());
      after.push_back(where);
    }
    recorder->StopRecording();
  }

  ReplayManager* recorder = nullptr;
  std::vector<test::RaceTruck> trucks;
  std::vector<std::vector<Vector3>> after;  // [tick][truck]
};

TEST_F(ReplayTest, PlayedAtNormalSpeedEveryTruckIsWhereItWasAtTheSameFrame) {
  RecordDrive();
  ASSERT_EQ(recorder->TotalFrames, kTicks);
  // Somewhere else entirely, with other inputs: the replay alone must bring them back.
  for (auto& t : trucks) {
    t.controller->motorInput = 0;
    t.controller->steerInput = -1;
  }
  recorder->ViewReplay();
  EXPECT_EQ(recorder->replayState, ReplayManager::ReplayState::Playing);
  float worst = 0;
  for (int step = 0; step < kTicks - 2; ++step) {
    Ticks(1);
    const int frame = recorder->CurrentFrame;
    ASSERT_EQ(frame, step + 1);
    for (size_t i = 0; i < trucks.size(); ++i) {
      worst = std::max(worst, Vec3::Distance(trucks[i].root()->transform()->position(), after[static_cast<size_t>(frame)][i]));
    }
  }
  EXPECT_LT(worst, 0.03f) << "metres off the recorded race";
  EXPECT_GT(Vec3::Distance(after.front()[0], after.back()[0]), 10) << "the trucks did drive";
}

TEST_F(ReplayTest, SpeedTogglesPauseTwiceAndRewindEndAtNormalSpeed) {
  RecordDrive();
  recorder->ViewReplay();
  Ticks(10);
  recorder->AdjustPlaybackSpeed(2);
  Ticks(5);
  EXPECT_EQ(recorder->CurrentFrame, 20) << "two frames a step";
  EXPECT_TRUE(trucks[0].body()->isKinematic()) << "jumps are not fought by the physics";
  recorder->AdjustPlaybackSpeed(2);
  EXPECT_EQ(recorder->PlaybackSpeed, 1) << "the same speed again is normal speed";

  recorder->PauseReplay();
  EXPECT_EQ(Time::timeScale, 0);
  recorder->PauseReplay();
  EXPECT_EQ(recorder->PlaybackSpeed, 1);
  EXPECT_EQ(Time::timeScale, 1);

  recorder->PauseReplay();
  recorder->AdjustPlaybackSpeed(2);
  EXPECT_EQ(recorder->PlaybackSpeed, 2);
  EXPECT_EQ(Time::timeScale, 1) << "a speed change lifts the pause";

  recorder->AdjustPlaybackSpeed(-4);
  for (int i = 0; i < 20 && recorder->PlaybackSpeed != 1; ++i) Ticks(1);
  EXPECT_EQ(recorder->PlaybackSpeed, 1) << "back at the start, normal speed again";
  EXPECT_LT(recorder->CurrentFrame, 3);
  EXPECT_GE(trucks[0].root()->transform()->position().y, -1) << "no frame below the first was read";
}

TEST_F(ReplayTest, TheLastFramePlayedIsTheCountMinusTwoThenItRestartsFromTheFirst) {
  RecordDrive();
  recorder->ViewReplay();
  Ticks(kTicks - 2);
  EXPECT_EQ(recorder->CurrentFrame, kTicks - 2);
  EXPECT_NEAR(recorder->ReplayPercent, static_cast<float>(kTicks - 2) / kTicks, 1e-5f);
  Ticks(1);
  EXPECT_EQ(recorder->CurrentFrame, 0) << "looped";
  EXPECT_EQ(recorder->ReplayPercent, 0);
}

TEST_F(ReplayTest, AReplayViewedAfterOneThatStartedByItselfKeepsItsFrameAndItsSkidMarks) {
  RecordDrive();
  auto* marks = GameObject::Create("Skidmarks")->AddComponent<SkidMarks>();
  marks->AddSkidMark(Vector3(0, 0, 0), Vector3(0, 1, 0), 1, -1);
  recorder->replayState = ReplayManager::ReplayState::Playing;  // as the director's own start does
  Ticks(30);
  const int frame = recorder->CurrentFrame;
  recorder->ViewReplay();
  EXPECT_EQ(recorder->CurrentFrame, frame);
  EXPECT_GE(marks->sectionCount(), 1);

  recorder->RestartReplay();
  EXPECT_EQ(recorder->CurrentFrame, 0);
  EXPECT_EQ(marks->sectionCount(), 0) << "a restart clears them";
}

TEST_F(ReplayTest, NothingRecordedMeansNothingToView) {
  recorder->StopRecording();
  recorder->ViewReplay();
  EXPECT_EQ(recorder->replayState, ReplayManager::ReplayState::NONE);
}

}  // namespace
}  // namespace dm
