// The stored names of race types and difficulties.
#include "game/game_names.h"

#include <gtest/gtest.h>

#include <optional>

namespace dm {
namespace {

// Checks that each race type and difficulty survives the trip to its stored name and back, and
// that other names give no value instead of a default. The spelling Meduim is part of the stored
// format: changing it would stop earlier stored values from matching.
TEST(StoredNames, RaceTypesAndDifficultiesRoundTripByTheirEnumeratorNames) {
  for (int i = 0; i <= 6; ++i) {
    const auto type = static_cast<RaceType>(i);
    EXPECT_EQ(RaceTypeFromName(RaceTypeName(type)), type) << i;
  }
  for (int i = 0; i <= 3; ++i) {
    const auto difficulty = static_cast<AiDifficulty>(i);
    EXPECT_EQ(AiDifficultyFromName(AiDifficultyName(difficulty)), difficulty) << i;
  }
  EXPECT_EQ(RaceTypeName(RaceType::SpeedTrap), "SpeedTrap");
  EXPECT_EQ(RaceTypeName(RaceType::LapKnockout), "LapKnockout");
  EXPECT_EQ(AiDifficultyName(AiDifficulty::Meduim), "Meduim");
}

TEST(StoredNames, UnknownOrMisspelledNamesGiveNone) {
  EXPECT_EQ(AiDifficultyFromName("Medium"), std::nullopt);
  EXPECT_EQ(AiDifficultyFromName("meduim"), std::nullopt);
  EXPECT_EQ(RaceTypeFromName("speedtrap"), std::nullopt);
  EXPECT_EQ(RaceTypeFromName(""), std::nullopt);
  // Matching is exact, so letter case and even a trailing space count.
  EXPECT_EQ(RaceTypeFromName("Circuit "), std::nullopt);
  EXPECT_EQ(RaceTypeName(static_cast<RaceType>(42)), "");
}

}  // namespace
}  // namespace dm
