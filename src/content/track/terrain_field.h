// TerrainField: the height of the land at any point: pinned just under the road near it, and
// shaped by the environment (dunes, terraces, hills, mountains, flat quays, canyon walls) away from it.
#pragma once

#include <cstdint>
#include <vector>

#include "content/track/centre_line.h"
#include "content/track/environment.h"
#include "content/track/road_profile.h"

namespace dm::content {

struct RoadProximity {
  float distance = 1e9f;  // horizontal distance to the nearest centre-line sample (m)
  int sample = -1;        // that sample
  float floor = 0;        // lowest road height within reach, minus the clearance (m)
};

class TerrainField {
 public:
  static constexpr float kClearance = 0.6f;  // land stays this far under the road surface (m)

  TerrainField(const CentreLine& line, const RoadProfile& profile, const Environment& env, std::uint32_t seed,
               float cellSize);

  float Height(float x, float z) const;
  RoadProximity Near(float x, float z) const;
  // Reach within which the land is held under the road (m).
  float core() const { return core_; }
  float seaLevel() const { return -1.5f; }

  // Smooth noise in [0, 1] (value noise with a few octaves).
  static float Noise(float x, float z, std::uint32_t seed);

 private:
  float Natural(float x, float z, float distance, float roadY) const;

  const CentreLine* line_;
  const Environment* env_;
  std::uint32_t seed_;
  float core_;
  float blend_;
  // Spatial hash of the centre-line samples for the proximity queries.
  float cell_ = 16;
  float minX_ = 0, minZ_ = 0;
  int cols_ = 0, rows_ = 0;
  std::vector<std::vector<int>> buckets_;
  float seaZ_ = 0;  // docks: the quay edge; water north of it
};

}  // namespace dm::content
