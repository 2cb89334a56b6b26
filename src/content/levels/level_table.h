// LevelRow: one row of assets/levels.json, a level of the track list: its race scene, race
// kind, opponents, laps and coin price (which is also the reward for winning it).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/game_types.h"

namespace dm::content {

struct LevelRow {
  int level = 1;               // 1-based level number
  std::string name;            // track name shown on the page
  std::string sceneName;       // race scene to load
  std::string trackLength;     // descriptive, e.g. "1.2 km"
  RaceType raceType = RaceType::Circuit;
  AiDifficulty aiDifficulty = AiDifficulty::Meduim;
  int laps = 3;
  int aiCount = 4;
  int price = 0;
};

struct LevelTableResult {
  std::vector<LevelRow> levels;
  std::string error;  // empty when every row was read
};

// Reads one row; throws a FieldError naming the field (ParseLevelTable catches it).
void from_json(const nlohmann::json& row, LevelRow& out);

// Names as the preference store writes them ("Meduim" included); false for an unknown name.
bool ParseRaceType(const std::string& text, RaceType& out);
bool ParseAiDifficulty(const std::string& text, AiDifficulty& out);

// FILE names the table in error lines ("levels.json: level row 3 ('Mesa'), field 'price': ...").
LevelTableResult ParseLevelTable(const std::string& jsonText, const std::string& file = "levels.json");
// assets/levels.json; broken rows are left out with an error line. Nothing throws.
std::vector<LevelRow> LoadLevelTable();

// The row a race on SCENE runs as: level CURRENTLEVEL when it is on that scene, else the
// scene's first level; null when no level races there.
const LevelRow* LevelOnScene(const std::vector<LevelRow>& levels, const std::string& scene, int currentLevel);

}  // namespace dm::content
