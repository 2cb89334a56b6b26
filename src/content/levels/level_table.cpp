// Level table reader.
#include "content/levels/level_table.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace dm::content {
namespace {
using nlohmann::json;

constexpr const char* kRaceTypes[] = {"Circuit", "LapKnockout", "TimeTrial", "SpeedTrap",
                                      "Checkpoints", "Elimination", "Drift"};
constexpr const char* kDifficulties[] = {"Custom", "Easy", "Meduim", "Hard"};

std::string ReadRow(const json& row, LevelRow& l) {
  if (!row.is_object()) return "not an object";
  l.level = row.value("level", l.level);
  l.name = row.value("name", std::string());
  l.sceneName = row.value("sceneName", std::string());
  l.trackLength = row.value("trackLength", std::string());
  if (l.sceneName.empty()) return "no sceneName";
  if (!ParseRaceType(row.value("raceType", std::string()), l.raceType)) return "unknown raceType";
  if (!ParseAiDifficulty(row.value("aiDifficulty", std::string("Meduim")), l.aiDifficulty)) {
    return "unknown aiDifficulty";
  }
  l.laps = row.value("laps", l.laps);
  l.aiCount = row.value("aiCount", l.aiCount);
  l.price = row.value("price", 0);
  if (l.laps < 1 || l.laps > 1000) return "laps must be 1 to 1000";
  if (l.aiCount < 0) return "aiCount must not be negative";
  if (l.price < 0 || l.price % 4 != 0) return "price must be a multiple of 4";
  return {};
}
}  // namespace

bool ParseRaceType(const std::string& text, RaceType& out) {
  for (int i = 0; i < 7; ++i) {
    if (text == kRaceTypes[i]) {
      out = static_cast<RaceType>(i);
      return true;
    }
  }
  return false;
}

bool ParseAiDifficulty(const std::string& text, AiDifficulty& out) {
  for (int i = 0; i < 4; ++i) {
    if (text == kDifficulties[i]) {
      out = static_cast<AiDifficulty>(i);
      return true;
    }
  }
  return false;
}

LevelTableResult ParseLevelTable(const std::string& jsonText) {
  LevelTableResult out;
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
    out.error = "level table is not an object with a \"levels\" array";
    return out;
  }
  int index = 0;
  for (const json& row : doc["levels"]) {
    LevelRow l;
    l.level = index + 1;
    std::string why = ReadRow(row, l);
    if (why.empty()) {
      out.levels.push_back(std::move(l));
    } else {
      out.error += Str(out.error.empty() ? "" : "; ", "level row ", index, ": ", why);
    }
    ++index;
  }
  return out;
}

std::vector<LevelRow> LoadLevelTable() {
  auto path = Resources::AssetPath("levels.json");
  auto text = Resources::ReadFile(path);
  LevelTableResult r = text ? ParseLevelTable(*text) : LevelTableResult{{}, "cannot read the file"};
  if (!r.error.empty()) Log::Error(Str(path.string(), ": ", r.error, "; those levels are left out."));
  return r.levels;
}

}  // namespace dm::content
