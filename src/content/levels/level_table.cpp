// Level table reader: a row's fields through the table reader, race kinds and difficulties by
// their stored names (the mapping below spells them as game_names.h does; a test holds the two together).
#include "content/levels/level_table.h"

#include "content/tables/table_reader.h"
#include "engine/core/resources.h"
#include "game/game_names.h"

namespace dm {
// Reads the level table from JSON into LevelRow values and finds the row that a race scene runs
// as. LoadLevelTable reads the file and passes its text to ParseLevelTable, which has ReadTable
// convert the rows through from_json and collect the errors. The enum mappings stand in namespace
// dm because the JSON library finds them by the namespace of the enum.
NLOHMANN_JSON_SERIALIZE_ENUM(RaceType, {{RaceType::Circuit, "Circuit"},
                                        {RaceType::LapKnockout, "LapKnockout"},
                                        {RaceType::TimeTrial, "TimeTrial"},
                                        {RaceType::SpeedTrap, "SpeedTrap"},
                                        {RaceType::Checkpoints, "Checkpoints"},
                                        {RaceType::Elimination, "Elimination"},
                                        {RaceType::Drift, "Drift"}})
NLOHMANN_JSON_SERIALIZE_ENUM(AiDifficulty, {{AiDifficulty::Custom, "Custom"},
                                            {AiDifficulty::Easy, "Easy"},
                                            {AiDifficulty::Meduim, "Meduim"},
                                            {AiDifficulty::Hard, "Hard"}})
}  // namespace dm

namespace dm::content {

// Only the scene and the race kind are marked as required. The numbers passed after a field are
// its lowest and highest accepted values.
void from_json(const nlohmann::json& row, LevelRow& l) {
  ReadField(row, "level", l.level, 1, 1000);
  ReadField(row, "name", l.name);
  ReadField(row, "sceneName", l.sceneName, Need::Required);
  ReadField(row, "trackLength", l.trackLength);
  ReadEnum(row, "raceType", l.raceType, Need::Required);
  ReadEnum(row, "aiDifficulty", l.aiDifficulty);
  ReadField(row, "laps", l.laps, 1, 1000);
  // The grid has ten slots: the player and up to nine opponents.
  ReadField(row, "aiCount", l.aiCount, 0, 9);
  ReadField(row, "price", l.price, 0, 100'000'000);
  // Keeps a quarter of the price a whole number of coins: 1000 passes, while 1002 leaves 2 and the
  // row is refused.
  if (l.price % 4 != 0) throw FieldError("price", "must be a multiple of 4");
}

// On an unknown name out keeps its old value, so a caller can set a default first.
bool ParseRaceType(const std::string& text, RaceType& out) {
  std::optional<RaceType> type = RaceTypeFromName(text);
  if (type) out = *type;
  return type.has_value();
}

bool ParseAiDifficulty(const std::string& text, AiDifficulty& out) {
  std::optional<AiDifficulty> difficulty = AiDifficultyFromName(text);
  if (difficulty) out = *difficulty;
  return difficulty.has_value();
}

LevelTableResult ParseLevelTable(const std::string& jsonText, const std::string& file) {
  // The callback numbers a row by its place in the table: index 0 becomes level 1.
  TableRows<LevelRow> t = ReadTable<LevelRow>(jsonText, file, "levels", "level row", "sceneName",
                                              [](LevelRow& l, int index) { l.level = index + 1; });
  return {std::move(t.rows), std::move(t.error)};
}

std::vector<LevelRow> LoadLevelTable() {
  auto path = Resources::AssetPath("levels.json");
  auto text = Resources::ReadFile(path);
  LevelTableResult r = text ? ParseLevelTable(*text, path.string())
                            : LevelTableResult{{}, Str(path.string(), ": cannot read the file")};
  // An error does not empty the result: the rows that could be read are still returned. An
  // unreadable file takes the same path with no rows.
  if (!r.error.empty()) Log::Error(r.error + "; those levels are left out.");
  return r.levels;
}

// The result points into levels, so it is valid only while that vector lives unchanged.
const LevelRow* LevelOnScene(const std::vector<LevelRow>& levels, const std::string& scene, int currentLevel) {
  for (const LevelRow& row : levels) {
    if (row.level == currentLevel && row.sceneName == scene) return &row;
  }
  // Falls back to table order, not to the lowest level number.
  for (const LevelRow& row : levels) {
    if (row.sceneName == scene) return &row;
  }
  return nullptr;
}

}  // namespace dm::content
