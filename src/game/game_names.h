// The stored names of the shared enumerations: "RaceType" and "AiDifficulty" preference
// values and the level table's columns use these spellings ("Meduim" included).
#pragma once

#include <optional>
#include <string_view>

#include "game/game_types.h"

namespace dm {

// Enumerator names as stored under "RaceType" and "AiDifficulty". A value outside the
// enumeration gives an empty name; an unknown name (exact, case-sensitive) gives none.
std::string_view RaceTypeName(RaceType type);
std::optional<RaceType> RaceTypeFromName(std::string_view name);
std::string_view AiDifficultyName(AiDifficulty difficulty);
std::optional<AiDifficulty> AiDifficultyFromName(std::string_view name);

}  // namespace dm
