// Environment: the look of a track's surroundings: colours of road, kerbs, barriers and ground,
// the shape of the terrain and which low-polygon scenery stands around.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"

namespace dm::content {

enum class TerrainStyle { Dunes, Terraces, Hills, Mountains, Flat, Canyon };
enum class SceneryKind { Cactus, Rock, Mesa, Pine, SnowPine, Boulder, Container, Crane, Bollard, Hoodoo, Shrub, Birch };

struct SceneryWeight {
  SceneryKind kind;
  float weight;
};

struct Environment {
  std::string name;
  TerrainStyle terrain = TerrainStyle::Hills;
  float relief = 10;  // typical height of the land away from the road (m)
  Color road, roadLine, kerbA, kerbB, shoulder, gravel, barrierA, barrierB;
  Color groundLow, groundHigh, groundSteep;
  Color sky, horizon;
  std::vector<SceneryWeight> scenery;
  bool water = false;  // a sea plane where the land drops below it (docks)
};

struct EnvironmentTable {
  std::vector<Environment> environments;
  std::string error;  // empty when every row was read; rows that fail are left out and named here
};

// Reads the table's text (assets/environments.json); nothing throws. FILE names it in errors.
EnvironmentTable ParseEnvironments(const std::string& jsonText, const std::string& file = "environments.json");
void from_json(const nlohmann::json& row, Environment& out);

// The desert as the shipped table has it; stands in when that row or the table cannot be read.
const Environment& BuiltInDesert();

// The environments a layout can name: the table's rows, and the built-in desert when no row
// is called "desert", so the desert every fallback names is always the desert.
class EnvironmentSet {
 public:
  explicit EnvironmentSet(std::vector<Environment> rows);
  // Null for an unknown name.
  const Environment* Find(const std::string& name) const;
  // The environment of that name, or the desert with a warning.
  const Environment& Get(const std::string& name) const;
  // "desert, quarry, ...", for messages.
  std::string Names() const;
  const std::vector<Environment>& all() const { return all_; }

 private:
  std::vector<Environment> all_;
};

// The shipped table, read once.
const EnvironmentSet& Environments();
// Environments().Find and Environments().Get.
const Environment* FindEnvironment(const std::string& name);
const Environment& GetEnvironment(const std::string& name);

}  // namespace dm::content
