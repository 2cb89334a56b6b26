// The time trial's ghost file: a lap saved and loaded back, the better lap replacing it and a
// worse one not, broken and foreign files refused with the reason and ignored, and the saved
// lap raced against as soon as the next time trial on the track starts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "mini_race.h"
#include "race/ghost_file.h"
#include "race/ghost_vehicle.h"
#include "race/race_manager.h"
#include "race/statistics.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// The poses follow a circle of 40 m radius in steps of 0.05 rad. Nothing is random, so equal
// arguments give an equal lap, and a changed file can be told by comparing bytes.
GhostLap SampleLap(const std::string& track, float lapTime, int poses) {
  GhostLap lap;
  lap.track = track;
  lap.lapTime = lapTime;
  for (int i = 0; i < poses; ++i) {
    const float a = static_cast<float>(i) * 0.05f;
    GhostVehicle::Pose p;
    // The centre lies far from the origin at uneven coordinates, and the height cycles through
    // seven levels from 0 to 1.5 m. Rounding in the file would show here, where small whole
    // numbers could hide it.
    p.position = Vector3(40 * std::sin(a) - 1234.5678f, 0.25f * static_cast<float>(i % 7), 40 * std::cos(a) + 987.001f);
    // The factor turns radians into degrees. The tilted axis brings all three directions into the
    // rotation, not just the heading.
    p.rotation = Quat::AngleAxis(a * 57.29578f, Vector3(0.1f, 1, -0.2f));
    lap.poses.push_back(p);
  }
  return lap;
}

// Stream buffer iterators take every byte as it is, white space included. A file that cannot be
// opened yields an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folders are made first, since an output stream does not create them, and an existing
// file is overwritten from its start.
void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class GhostFileTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The test's name is part of the folder, so tests do not find each other's ghosts.
    folder = fs::temp_directory_path() / ("dustmark_ghosts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run may have left its folder behind; removing one that does not exist is no
    // error.
    fs::remove_all(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    EngineTest::TearDown();
  }
  fs::path folder;
};

// A lap goes through the file and back. Position and rotation are compared within a tolerance,
// under 1 mm and under 0.05 degrees, because the file need not hold the exact floats.
TEST_F(GhostFileTest, ASavedLapLoadsBackWithinAMillimetre) {
  const GhostLap lap = SampleLap("RedCanyon", 71.25f, 300);
  const fs::path file = GhostFile::PathFor(folder, lap.track);
  std::string error;
  ASSERT_TRUE(GhostFile::Save(file, lap, error)) << error;
  // The suffix is appended to a copy of the path, so the file name used below stays unchanged.
  EXPECT_FALSE(fs::exists(fs::path(file) += ".part")) << "nothing is left aside";
  EXPECT_EQ(fs::file_size(file), ReadBytes(file).size());
  // The size is fixed by the track name and the number of poses. For the nine letters of
  // RedCanyon, 4 + 2 + 4 + 2 + 9 + 12 = 33 bytes come before the poses.
  EXPECT_EQ(ReadBytes(file).size(), 4 + 2 + 4 + 2 + lap.track.size() + 12 + 300 * GhostFile::kBytesPerPose);

  GhostLap back;
  // The 0.02 is the physics step the caller runs at; a lap recorded at another step is refused.
  ASSERT_TRUE(GhostFile::Load(file, "RedCanyon", 0.02f, back, error)) << error;
  EXPECT_EQ(back.track, "RedCanyon");
  EXPECT_FLOAT_EQ(back.lapTime, 71.25f);
  ASSERT_EQ(back.poses.size(), lap.poses.size());
  for (size_t i = 0; i < lap.poses.size(); ++i) {
    EXPECT_LT(Vec3::Distance(back.poses[i].position, lap.poses[i].position), 0.001f) << "pose " << i;
    EXPECT_LT(Quat::Angle(back.poses[i].rotation, lap.poses[i].rotation), 0.05f) << "pose " << i;
  }
}

// Dots, slashes and spaces each become an underscore, so the six characters of ../../ turn into
// six underscores and the path cannot climb. An empty name still gives a usable file name.
TEST_F(GhostFileTest, ATrackNameNeverLeavesTheGhostFolder) {
  EXPECT_EQ(GhostFile::PathFor(folder, "Dust Bowl"), folder / "ghosts" / "Dust_Bowl.ghost");
  EXPECT_EQ(GhostFile::PathFor(folder, "../../etc/passwd"), folder / "ghosts" / "______etc_passwd.ghost");
  EXPECT_EQ(GhostFile::PathFor(folder, ""), folder / "ghosts" / "_.ghost");
}

// The damage is applied in place to the bytes of a good lap, and the reason is a part of the error
// text, not the whole of it.
struct BrokenCase {
  const char* name;
  void (*damage)(std::vector<std::uint8_t>& bytes);
  const char* reason;
};

class BrokenGhostFile : public GhostFileTest, public ::testing::WithParamInterface<BrokenCase> {};

// The same damaged file is tried twice: directly through the loader, for the reason, and through a
// recorder, which has to carry on without a lap.
TEST_P(BrokenGhostFile, IsRefusedWithItsReasonAndTheRecorderKeepsNoLap) {
  const BrokenCase& k = GetParam();
  std::vector<std::uint8_t> bytes = GhostFile::Encode(SampleLap("Mesa", 50, 40));
  k.damage(bytes);
  const fs::path file = GhostFile::PathFor(folder, "Mesa");
  WriteBytes(file, bytes);

  GhostLap lap;
  std::string error;
  EXPECT_FALSE(GhostFile::Load(file, "Mesa", 0.02f, lap, error));
  EXPECT_NE(error.find(k.reason), std::string::npos) << error;

  // The recorder logs it and goes on with no lap to beat; the file is left for the next best lap.
  GameObject* truck = GameObject::Create("Truck");
  auto* recorder = truck->AddComponent<GhostVehicle>();
  recorder->track = "Mesa";
  recorder->ghostFile = file;
  EXPECT_FALSE(recorder->LoadSavedLap());
  EXPECT_TRUE(recorder->cached.empty());
  EXPECT_EQ(recorder->cachedLapTime, 0);
  EXPECT_EQ(Log::Count("Ghost file " + file.string() + " ignored: "), 1);
  EXPECT_EQ(Log::Count(k.reason), 1) << "the log line says why";
  // Refusing a file must not delete or rewrite it.
  EXPECT_EQ(ReadBytes(file), bytes);
}

// Most entries spoil one thing in a good lap of 40 poses. Thirteen bytes leave the 12 before the
// track name and only its first letter. Byte 4 + 2 + 4 + 2 + 4 + 8 + 3 = 27 is the top byte of the
// pose count, so the file claims far more poses than it holds. A single flipped bit near the end
// keeps the length right, which leaves the checksum to notice it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenGhostFile,
    ::testing::Values(
        BrokenCase{"Empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, "not a ghost file"},
        BrokenCase{"AReplayFile", [](std::vector<std::uint8_t>& b) { b[3] = 'P'; }, "not a ghost file"},
        BrokenCase{"HeaderCutShort", [](std::vector<std::uint8_t>& b) { b.resize(7); }, "cut short"},
        BrokenCase{"LastPoseCutShort", [](std::vector<std::uint8_t>& b) { b.pop_back(); }, "cut short"},
        BrokenCase{"TrackNameCutShort", [](std::vector<std::uint8_t>& b) { b.resize(13); }, "cut short"},
        BrokenCase{"BytesPastTheLastPose", [](std::vector<std::uint8_t>& b) { b.push_back(0); }, "bytes past"},
        BrokenCase{"ANewerVersion", [](std::vector<std::uint8_t>& b) { b[4] = 2; }, "newer version"},
        BrokenCase{"APoseDamaged", [](std::vector<std::uint8_t>& b) { b[b.size() - 5] ^= 0x40; }, "checksum"},
        BrokenCase{"APoseCountPastTheFile", [](std::vector<std::uint8_t>& b) { b[4 + 2 + 4 + 2 + 4 + 8 + 3] = 0x7f; },
                   "cut short"},
        BrokenCase{"ALapOfAnotherTrack", [](std::vector<std::uint8_t>& b) { b = GhostFile::Encode(SampleLap("Glacier", 50, 40)); },
                   "not of 'Mesa'"},
        BrokenCase{"AnotherPhysicsStep",
                   [](std::vector<std::uint8_t>& b) {
                     // The lap is encoded anew with the other step, so length and checksum are
                     // right and only the step can be the reason for refusal.
                     GhostLap lap = SampleLap("Mesa", 50, 40);
                     lap.step = 0.01f;
                     b = GhostFile::Encode(lap);
                   },
                   "another physics step"},
        BrokenCase{"NoLapTime", [](std::vector<std::uint8_t>& b) { b = GhostFile::Encode(SampleLap("Mesa", 0, 40)); }, "no lap"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

// The laps build on one another: each is judged against the best so far, which starts as the 40 s
// lap loaded from the file.
TEST_F(GhostFileTest, ABetterLapReplacesTheSavedOneAndAWorseOneLeavesIt) {
  const fs::path file = GhostFile::PathFor(folder, "Glacier");
  std::string error;
  ASSERT_TRUE(GhostFile::Save(file, SampleLap("Glacier", 40, 30), error)) << error;

  GameObject* truck = GameObject::Create("Truck");
  auto* recorder = truck->AddComponent<GhostVehicle>();
  recorder->track = "Glacier";
  recorder->ghostFile = file;
  ASSERT_TRUE(recorder->LoadSavedLap());
  EXPECT_EQ(recorder->cached.size(), 30u);
  EXPECT_FLOAT_EQ(recorder->cachedLapTime, 40);

  // kept is both the answer expected from the recorder and whether the file may change; savedTime
  // is the lap time in the file afterwards.
  struct Lap {
    float seconds;
    int poses;
    bool kept;
    float savedTime;
  };
  const Lap laps[] = {
      {41, 31, false, 40},      // slower than the saved lap: it stays
      {40, 29, false, 40},      // as quick is not better
      {38.5f, 28, true, 38.5f},  // quicker: it replaces the file
      {39, 29, false, 38.5f},   // the new best is the one to beat now
  };
  for (const Lap& l : laps) {
    // The recorder is handed its poses directly instead of driving a lap. A kept lap's pose count
    // differs from the saved one's, so it shows that the poses were replaced along with the time.
    recorder->frames = SampleLap("Glacier", l.seconds, l.poses).poses;
    const std::vector<std::uint8_t> before = ReadBytes(file);
    EXPECT_EQ(recorder->KeepIfBest(l.seconds), l.kept) << l.seconds << " s";
    GhostLap saved;
    ASSERT_TRUE(GhostFile::Load(file, "Glacier", 0.02f, saved, error)) << error;
    EXPECT_FLOAT_EQ(saved.lapTime, l.savedTime) << l.seconds << " s";
    if (l.kept) {
      EXPECT_EQ(saved.poses.size(), static_cast<size_t>(l.poses));
    } else {
      EXPECT_EQ(ReadBytes(file), before) << "a lap that is not kept does not touch the file";
    }
  }
  // Of four laps only one is saved, so the message appears once. Its time reads minutes, seconds
  // and hundredths: 38.5 s is 00:38:50.
  EXPECT_EQ(Log::Count("Ghost of the best lap on Glacier saved (00:38:50)."), 1);
}

TEST_F(GhostFileTest, AGhostThatCannotBeSavedRacesOnInMemory) {
  // A plain file where the ghost folder should be: the folder cannot be made.
  fs::create_directories(folder);
  // A directory cannot be created where a file of that name exists, so saving fails on every
  // platform without touching permissions.
  std::ofstream(folder / "ghosts") << "in the way";
  GameObject* truck = GameObject::Create("Truck");
  auto* recorder = truck->AddComponent<GhostVehicle>();
  recorder->track = "Glacier";
  recorder->ghostFile = GhostFile::PathFor(folder, "Glacier");
  recorder->frames = SampleLap("Glacier", 40, 20).poses;
  // The answer says that the lap is the best, not that it reached the disk. With no earlier lap,
  // any lap time wins, and the poses stay in memory as the ghost to race.
  EXPECT_TRUE(recorder->KeepIfBest(40));
  EXPECT_EQ(recorder->cached.size(), 20u);
  EXPECT_EQ(Log::Count("The best lap's ghost was not saved"), 1);
}

// The saved lap of an earlier visit goes out at the rolling start and stays the ghost until
// a lap beats it.
class GhostRaceTest : public test::MiniRaceTest {
 protected:
  void SetUp() override {
    MiniRaceTest::SetUp();
    folder = fs::temp_directory_path() / ("dustmark_ghost_race_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    MiniRaceTest::TearDown();
  }
  fs::path folder;
};

// One race covers three stages: the start, a lap slower than the saved one and a lap quicker than
// it. Speeds of 15 and 25 m/s lie on either side of the saved lap's 20 m/s, so the outcome does
// not depend on the track's length.
TEST_F(GhostRaceTest, TheSavedLapIsRacedAgainstFromTheStartAndOnlyABetterLapReplacesIt) {
  const fs::path file = GhostFile::PathFor(folder, "MiniTrack");
  std::string error;
  Open(10, 6, [](RaceManager& d) { d._raceType = RaceType::TimeTrial; });
  const float lap = LapLength();
  // An earlier visit's lap at 20 m/s.
  const float savedTime = lap / 20;
  // Fifty poses per second match the physics step of 0.02 s. The product is cut to a whole number,
  // and the checks below cut it the same way so that the counts agree exactly.
  ASSERT_TRUE(GhostFile::Save(file, SampleLap("MiniTrack", savedTime, static_cast<int>(savedTime * 50)), error)) << error;
  Statistics* player = Player();
  auto* recorder = player->GetComponent<GhostVehicle>();
  ASSERT_NE(recorder, nullptr);
  // The recorder is pointed at the test's folder before the line is crossed, because the saved lap
  // is wanted at that moment.
  recorder->ghostFile = file;

  Drive(player, -14, 1, 25);  // across the line: the rolling start
  ASSERT_TRUE(director->activeGhostCar) << "the saved lap is out at once";
  const auto* ghost = director->activeGhostCar->GetComponent<GhostVehicle>();
  EXPECT_TRUE(ghost->play);
  EXPECT_EQ(ghost->frames.size(), static_cast<size_t>(savedTime * 50));
  // The ghost carries Statistics as well, so a count of two also shows that just one ghost car is
  // out.
  EXPECT_EQ(GameObject::FindObjectsOfType<Statistics>().size(), 2u) << "the player and the ghost";

  // The drive ends one metre past the line, so the lap is completed and judged before the file is
  // read.
  Drive(player, 1, lap + 1, 15);  // slower than the saved lap
  const std::vector<std::uint8_t> kept = ReadBytes(file);
  GhostLap saved;
  ASSERT_TRUE(GhostFile::Load(file, "MiniTrack", Time::fixedDeltaTime(), saved, error)) << error;
  EXPECT_FLOAT_EQ(saved.lapTime, savedTime) << "a worse lap leaves the file";
  // The ghost is fetched from the director again, so the check concerns whichever car is out after
  // the lap.
  EXPECT_EQ(director->activeGhostCar->GetComponent<GhostVehicle>()->frames.size(), static_cast<size_t>(savedTime * 50));

  Drive(player, lap + 1, 2 * lap + 1, 25);  // quicker than the saved lap
  ASSERT_TRUE(GhostFile::Load(file, "MiniTrack", Time::fixedDeltaTime(), saved, error)) << error;
  EXPECT_NEAR(saved.lapTime, lap / 25, 0.1f) << "a better lap replaces it";
  EXPECT_NE(ReadBytes(file), kept);
  // The new ghost has about 50 poses for each second of the quicker lap. The margin of ten poses
  // is 0.2 s, room for where the recording starts and ends.
  EXPECT_NEAR(static_cast<float>(director->activeGhostCar->GetComponent<GhostVehicle>()->frames.size()), lap / 25 * 50, 10);
}

}  // namespace
}  // namespace dm
