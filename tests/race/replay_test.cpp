// The race replay on the physics test ground: three trucks recorded while they drive, then
// played back at normal speed (each truck where it was at the same frame), and the replay
// panel's operations: speed toggles, pause, rewind, the loop at the last frame, and a replay
// viewed after one that started by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skid_marks.h"
#include "race/replay_file.h"
#include "race/replay_manager.h"
#include "race/statistics.h"
#include "race_test.h"

namespace dm {
namespace {

// Each test records one drive with RecordDrive, then steps the recorder and compares the trucks
// with the positions kept in after.
class ReplayTest : public test::RaceTest {
 protected:
  // At the 0.02 s step expected of a saved recording, this is three seconds of driving.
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
    // The recorder is given the trucks through these components. They are added here, and after is
    // only appended to, so RecordDrive is meant to run once per test.
    std::vector<Statistics*> stats;
    for (auto& t : trucks) stats.push_back(t.root()->AddComponent<Statistics>());
    recorder->GetRacersAndStartRecording(stats);
    for (int tick = 0; tick < kTicks; ++tick) {
      for (size_t i = 0; i < trucks.size(); ++i) {
        Car_Controller* c = trucks[i].controller;
        // Full throttle for ticks 0 to 119, then brakes at 0.6 for the last 30, so the recording
        // holds both speeding up and slowing down.
        c->motorInput = tick < 120 ? 1.0f : 0.0f;
        c->brakeInput = tick >= 120 ? 0.6f : 0.0f;
        // Steering stays within 0.6 either way. The index shifts the phase by one radian per
        // truck: at tick 0 the three inputs are 0, about 0.50 and about 0.55, so the paths differ.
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
  // Entry k is the position after step k. The recorder runs before the trucks, so frame k holds
  // the pose from before that step: a playing truck is compared with after[frame], a truck held
  // still with after[frame - 1].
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
  // Frames 1 to 148 are compared. One more step would loop back to frame 0 and break the frame
  // check below.
  for (int step = 0; step < kTicks - 2; ++step) {
    Ticks(1);
    const int frame = recorder->CurrentFrame;
    ASSERT_EQ(frame, step + 1);
    for (size_t i = 0; i < trucks.size(); ++i) {
      worst = std::max(worst, Vec3::Distance(trucks[i].root()->transform()->position(), after[static_cast<size_t>(frame)][i]));
    }
  }
  EXPECT_LT(worst, 0.03f) << "metres off the recorded race";
  // Guards against an empty success: trucks that never moved would also match their recording.
  EXPECT_GT(Vec3::Distance(after.front()[0], after.back()[0]), 10) << "the trucks did drive";
}

TEST_F(ReplayTest, SpeedTogglesPauseTwiceAndRewindEndAtNormalSpeed) {
  RecordDrive();
  recorder->ViewReplay();
  Ticks(10);
  // Ten frames at normal speed, then five steps of two frames each, give frame 20.
  recorder->AdjustPlaybackSpeed(2);
  Ticks(5);
  EXPECT_EQ(recorder->CurrentFrame, 20) << "two frames a step";
  EXPECT_TRUE(trucks[0].body()->isKinematic()) << "jumps are not fought by the physics";
  recorder->AdjustPlaybackSpeed(2);
  EXPECT_EQ(recorder->PlaybackSpeed, 1) << "the same speed again is normal speed";

  // A pause stops the global clock as well as the replay, so the second press has to restore both
  // the speed and the time scale.
  recorder->PauseReplay();
  EXPECT_EQ(Time::timeScale(), 0);
  recorder->PauseReplay();
  EXPECT_EQ(recorder->PlaybackSpeed, 1);
  EXPECT_EQ(Time::timeScale(), 1);

  recorder->PauseReplay();
  recorder->AdjustPlaybackSpeed(2);
  EXPECT_EQ(recorder->PlaybackSpeed, 2);
  EXPECT_EQ(Time::timeScale(), 1) << "a speed change lifts the pause";

  recorder->AdjustPlaybackSpeed(-4);
  // No step has run since frame 20, so at four frames a step the start is about five steps away.
  // The limit of 20 keeps a rewind that never ends from hanging the test.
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
  // The share is taken of all 150 frames, so the last frame played shows 148/150, about 0.987, and
  // not 1.
  EXPECT_NEAR(recorder->ReplayPercent, static_cast<float>(kTicks - 2) / kTicks, 1e-5f);
  Ticks(1);
  EXPECT_EQ(recorder->CurrentFrame, 0) << "looped";
  EXPECT_EQ(recorder->ReplayPercent, 0);
}

TEST_F(ReplayTest, WithoutTheLoopItHoldsTheLastFrameShownPausedUntilRewoundOrRestarted) {
  RecordDrive();
  recorder->loopAtEnd = false;
  recorder->ViewReplay();
  Ticks(kTicks - 2);
  // This is the step that would loop back to frame 0 if loopAtEnd were still set.
  Ticks(1);
  EXPECT_EQ(recorder->CurrentFrame, kTicks - 2) << "held, not looped";
  // Unlike PauseReplay, holding at the end sets only the playback speed to 0 and leaves the time
  // scale alone.
  EXPECT_EQ(recorder->PlaybackSpeed, 0);
  EXPECT_EQ(Time::timeScale(), 1) << "the clock runs on for the camera and the panels";
  Ticks(3);
  EXPECT_EQ(recorder->CurrentFrame, kTicks - 2) << "still held";
  // Frame 148 was taken before step 148, so its pose is the one kept after step 147, which is
  // after[kTicks - 3].
  EXPECT_LT(Vec3::Distance(trucks[0].root()->transform()->position(), after[kTicks - 3][0]), 0.01f)
      << "standing on the last frame shown";
  recorder->AdjustPlaybackSpeed(-4);  // rewinding from the end plays again
  Ticks(1);
  EXPECT_EQ(recorder->CurrentFrame, kTicks - 6);
  // Normal speed is set before the restart so that one step afterwards moves from frame 0 to frame
  // 1.
  recorder->AdjustPlaybackSpeed(1);
  recorder->RestartReplay();
  Ticks(1);
  EXPECT_EQ(recorder->CurrentFrame, 1);
}

TEST_F(ReplayTest, AReplayViewedAfterOneThatStartedByItselfKeepsItsFrameAndItsSkidMarks) {
  RecordDrive();
  auto* marks = GameObject::Create("Skidmarks")->AddComponent<SkidMarks>();
  marks->AddSkidMark(Vector3(0, 0, 0), Vector3(0, 1, 0), 1, -1);
  // Setting the state directly bypasses ViewReplay, so the later call meets a replay that is
  // already playing. It must join it, not start it over.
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

TEST_F(ReplayTest, ASavedReplayLoadsBackToTheSameFramesAndPlaysTheSameRace) {
  RecordDrive();
  // The name is set after the recording but before FromRecorder, which has to pick it up for the
  // saved racer.
  trucks[1].root()->GetComponent<Statistics>()->racerDetails.racerName = "Bea Castellan";
  ReplayRecording saved = ReplayFile::FromRecorder(*recorder, "Harbour Loop");
  saved.race.level = 7;
  saved.race.raceType = "Elimination";
  saved.race.difficulty = "Hard";
  saved.race.laps = 4;
  // Above 2147483647, so the seed does not fit a signed 32-bit integer.
  saved.race.seed = 4000000000u;
  saved.race.playerVehicle = 3;
  saved.race.bodyColor = 30;
  saved.race.rims = 2;
  const std::string path = ::testing::TempDir() + "/race.dmreplay";
  std::string error;
  ASSERT_TRUE(ReplayFile::Save(path, saved, error)) << error;
  ReplayRecording loaded;
  ASSERT_TRUE(ReplayFile::Load(path, loaded, error)) << error;
  EXPECT_EQ(loaded.scene, "Harbour Loop");
  EXPECT_EQ(loaded.race.level, 7);
  EXPECT_EQ(loaded.race.raceType, "Elimination");
  EXPECT_EQ(loaded.race.difficulty, "Hard");
  EXPECT_EQ(loaded.race.laps, 4);
  EXPECT_EQ(loaded.race.seed, 4000000000u) << "the whole seed range";
  EXPECT_EQ(loaded.race.playerVehicle, 3);
  EXPECT_EQ(loaded.race.bodyColor, 30);
  EXPECT_EQ(loaded.race.rims, 2);
  // The test never sets this value: it comes from FromRecorder and has to survive the file too.
  EXPECT_NEAR(loaded.race.stepSeconds, 0.02f, 1e-6f);
  EXPECT_EQ(loaded.racers[1].racerName, "Bea Castellan");
  ASSERT_EQ(loaded.racers.size(), trucks.size());
  for (size_t i = 0; i < trucks.size(); ++i) {
    ASSERT_EQ(loaded.racers[i].frames.size(), static_cast<size_t>(kTicks));
    for (size_t f = 0; f < loaded.racers[i].frames.size(); ++f) {
      const VehicleState& a = saved.racers[i].frames[f];
      const VehicleState& b = loaded.racers[i].frames[f];
      // The bounds leave room for values that are rounded when stored, with a separate limit for
      // each kind of value.
      ASSERT_LT(Vec3::Distance(a.Position, b.Position), 0.001f);
      ASSERT_LT(Quat::Angle(a.Rotation, b.Rotation), 0.05f);
      ASSERT_LT(Vec3::Distance(a.Velocity, b.Velocity), 0.01f);
      ASSERT_NEAR(a.Steer, b.Steer, 0.005f);
      ASSERT_NEAR(a.Throttle, b.Throttle, 0.003f);
    }
  }
  // The loaded frames drive the same race: every truck stays within a few centimetres.
  for (size_t i = 0; i < trucks.size(); ++i) recorder->racers[i].vehicleState = loaded.racers[i].frames;
  recorder->ViewReplay();
  float worst = 0;
  for (int step = 0; step < kTicks - 2; ++step) {
    Ticks(1);
    for (size_t i = 0; i < trucks.size(); ++i) {
      worst = std::max(worst, Vec3::Distance(trucks[i].root()->transform()->position(),
                                             after[static_cast<size_t>(recorder->CurrentFrame)][i]));
    }
  }
  // Wider than the 0.03 allowed when replaying straight from memory, since the stored frames may
  // differ slightly from the recorded ones.
  EXPECT_LT(worst, 0.05f);
}

TEST_F(ReplayTest, ShortDamagedForeignAndNewerFilesAreRefusedWithAReason) {
  RecordDrive();
  const std::vector<std::uint8_t> good = ReplayFile::Encode(ReplayFile::FromRecorder(*recorder, "Red Canyon"));
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* reason;
  };
  // Each entry spoils a good file in one way and names part of the expected reason. A cut file, a
  // wrong first byte or another format number must get its own reason, not the checksum one. Byte
  // 4 carries the format: 3 is refused as newer and 1 as earlier, which leaves 2 as the one
  // accepted. Flipping a single bit with XOR always changes the byte.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "not a replay file"},
      {"header only", [](auto& b) { b.resize(7); }, "cut short"},
      {"cut in a frame", [](auto& b) { b.resize(b.size() - 20); }, "cut short"},
      {"cut after the names", [](auto& b) { b.resize(40); }, "cut short"},
      {"a flipped byte", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "checksum"},
      {"another kind of file", [](auto& b) { b[0] = 'P'; }, "not a replay file"},
      {"newer format", [](auto& b) { b[4] = 3; }, "newer version of the game (format 3"},
      {"format 1, frames without the race set-up", [](auto& b) { b[4] = 1; }, "earlier version of the game (format 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that one case's damage does not carry into the next.
    std::vector<std::uint8_t> bytes = good;
    c.spoil(bytes);
    ReplayRecording out;
    // A marker value: if Decode filled in the result before finding the fault, this text would be
    // gone.
    out.scene = "untouched";
    std::string error;
    EXPECT_FALSE(ReplayFile::Decode(bytes, out, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out.scene, "untouched") << "nothing half-read is handed back";
  }
  std::string error;
  ReplayRecording out;
  EXPECT_FALSE(ReplayFile::Load(::testing::TempDir() + "/no-such.dmreplay", out, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST_F(ReplayTest, NothingRecordedMeansNothingToView) {
  // Recording was never started here. Stopping it must do no harm, and ViewReplay must then leave
  // the state at NONE.
  recorder->StopRecording();
  recorder->ViewReplay();
  EXPECT_EQ(recorder->replayState, ReplayManager::ReplayState::NONE);
}

}  // namespace
}  // namespace dm
