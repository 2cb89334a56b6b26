// The soak: on every track and at each difficulty, eight computer-driven trucks race two laps
// headless. Every truck must finish, none respawned more than twice or stuck for 10 s, and a
// harder field must lap quicker. One CTest case per track, so tracks run side by side; each
// races at two seeds, as drivers that pass at one seed only are luck. DUSTMARK_SOAK_SEEDS
// ("1 2 3") races other seeds instead, to try the drivers over many.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_scenes.h"
#include "app/race_runner.h"
#include "content/levels/level_table.h"
#include "engine/core/engine.h"
#include "engine/core/settings.h"
#include "engine/prefs/prefs.h"
#include "engine_fixture.h"
#include "game/game_names.h"

namespace dm {
namespace {

class RaceSoakTest : public test::EngineTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // A fresh engine per race, so each race is the same whichever ran before it.
  app::RaceResult Race(int level, AiDifficulty difficulty, unsigned seed) {
    Engine::Shutdown();
    EngineConfig config;
    config.seed = seed;
    Engine::Init(config);
    Prefs::DeleteAll();
    app::RegisterGameScenes();
    app::RaceRequest request;
    request.level = level;
    request.racers = 8;
    request.laps = 2;
    request.autopilot = true;
    request.raceType = RaceType::Circuit;
    request.difficulty = difficulty;
    request.untilAllFinished = true;
    return app::RunRace(request);
  }
  void RaceEveryDifficulty(const std::string& scene, unsigned seed);
};

std::vector<unsigned> SoakSeeds() {
  const char* asked = std::getenv("DUSTMARK_SOAK_SEEDS");
  std::vector<unsigned> seeds;
  std::istringstream in(asked ? asked : "");
  for (unsigned long seed = 0; in >> seed;) seeds.push_back(static_cast<unsigned>(seed));
  if (seeds.empty()) seeds = {4242, 31337};
  return seeds;
}

TEST_P(RaceSoakTest, EightComputerDriversFinishTwoLapsAndAHarderFieldIsQuicker) {
  for (unsigned seed : SoakSeeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RaceEveryDifficulty(GetParam(), seed);
  }
}

void RaceSoakTest::RaceEveryDifficulty(const std::string& scene, unsigned seed) {
  const AiDifficulty difficulties[] = {AiDifficulty::Easy, AiDifficulty::Meduim, AiDifficulty::Hard};
  double meanLap[3] = {0, 0, 0};
  for (int d = 0; d < 3; ++d) {
    int level = 0;
    for (const content::LevelRow& row : content::LoadLevelTable()) {
      if (row.sceneName == scene && row.aiDifficulty == difficulties[d]) level = row.level;
    }
    ASSERT_NE(level, 0) << "a level on " << scene << " at " << AiDifficultyName(difficulties[d]);
    const app::RaceResult result = Race(level, difficulties[d], seed);
    const std::string what = scene + " at " + std::string(AiDifficultyName(difficulties[d])) + ", seed " + std::to_string(seed);
    ASSERT_TRUE(result.ran) << what << ": " << result.error;
    ASSERT_EQ(result.racers.size(), 8u) << what;
    double sum = 0;
    int spins = 0, respawns = 0;
    for (const app::RacerResult& r : result.racers) {
      EXPECT_EQ(r.status, "finished") << what << ": " << r.name << " (" << r.vehicle << ")";
      EXPECT_LE(r.respawns, 2) << what << ": " << r.name << " (" << r.vehicle << ")";
      EXPECT_LT(r.longestStuck, 10.0) << what << ": " << r.name << " (" << r.vehicle << ")";
      sum += r.totalTime / 2;
      spins += r.spins;
      respawns += r.respawns;
    }
    meanLap[d] = sum / 8;
    // How it raced: passes that held, the share of racing time spent alongside another
    // truck, and the spread from first to last at the finish.
    std::printf("%s: mean lap %.2f s, %d spins, %d respawns, %d passes, %.1f%% side by side, %.1f s first to last, "
                "%.1f s raced in %.2f s\n%s",
                what.c_str(), meanLap[d], spins, respawns, result.passes, sum > 0 ? 100 * result.sideBySideSeconds / (2 * sum) : 0.0,
                result.finishSpread, result.simulatedSeconds, result.wallSeconds, app::RaceResultsTable(result).c_str());
  }
  EXPECT_LT(meanLap[2], meanLap[1]) << scene << ": Hard laps quicker than Meduim";
  EXPECT_LT(meanLap[1], meanLap[0]) << scene << ": Meduim laps quicker than Easy";
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, RaceSoakTest,
                         ::testing::Values("DustBowl", "QuarryRun", "PineRidge", "FrostPass", "HarbourLoop", "RedCanyon",
                                           "Crossover", "SaltFlats", "Glacier", "Mesa"),
                         [](const ::testing::TestParamInfo<const char*>& track) { return std::string(track.param); });

}  // namespace
}  // namespace dm
