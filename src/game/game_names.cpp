// Name tables of RaceType and AiDifficulty, indexed by enumerator value.
#include "game/game_names.h"

#include <array>
#include <cstddef>

namespace dm {
namespace {

// Indexed by enumerator value, which runs from 0 without gaps.
constexpr std::array<std::string_view, 7> kRaceTypeNames = {
    "Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"};
// The order must follow AiDifficulty's values, because a position found here is cast straight back
// to the enumerator.
constexpr std::array<std::string_view, 4> kAiDifficultyNames = {"Custom", "Easy", "Meduim",
                                                                "Hard"};

template <class Enum, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, Enum value) {
  // The cast to an unsigned type turns a negative value such as -1 into a huge index, so the one
  // comparison below rejects values on both sides of the range.
  const auto index = static_cast<size_t>(value);
  return index < N ? names[index] : std::string_view();
}

template <class Enum, size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    // The match is exact: "Meduim" is found at index 2 and gives AiDifficulty::Meduim, while
    // "Medium" or "hard" runs through the loop and gives nullopt.
    if (names[i] == name) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string_view RaceTypeName(RaceType type) { return NameOf(kRaceTypeNames, type); }

std::optional<RaceType> RaceTypeFromName(std::string_view name) {
  // The enumeration is spelled out because it appears only in the template's return type and
  // cannot be deduced from the arguments.
  return FromName<RaceType>(kRaceTypeNames, name);
}

std::string_view AiDifficultyName(AiDifficulty difficulty) {
  return NameOf(kAiDifficultyNames, difficulty);
}

std::optional<AiDifficulty> AiDifficultyFromName(std::string_view name) {
  return FromName<AiDifficulty>(kAiDifficultyNames, name);
}

}  // namespace dm
