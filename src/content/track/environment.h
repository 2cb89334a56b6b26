// Environment: the look of a track's surroundings: colours of road, kerbs, barriers and ground,
// the shape of the terrain and which low-polygon scenery stands around.
#pragma once

#include <string>
#include <vector>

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

// Reads the table's text (assets/environments.json); nothing throws.
EnvironmentTable ParseEnvironments(const std::string& jsonText);

// The table is read once; when none of it can be read, a built-in desert stands in.
// Null for an unknown name.
const Environment* FindEnvironment(const std::string& name);
// The environment of that name, or the desert with a warning.
const Environment& GetEnvironment(const std::string& name);

}  // namespace dm::content
