// The land's nearest-road search: its bucket rings must give what a look at every centre-line
// sample gives, near the road and out in the corners of the land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/track/environment.h"
#include "content/track/road_profile.h"
#include "content/track/terrain_field.h"
#include "content/track/track_layout.h"

namespace dm::content {
namespace {

// The same sums as the search, over every sample in order.
RoadProximity Everything(const CentreLine& line, float reach, float x, float z) {
  RoadProximity out;
  float best = 1e30f, floor = 1e30f;
  const auto& s = line.Samples();
  for (size_t i = 0; i < s.size(); ++i) {
    const Vector3& p = s[i].position;
    float d2 = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
    if (d2 < best) {
      best = d2;
      out.sample = static_cast<int>(i);
    }
    if (d2 < reach * reach) floor = std::min(floor, p.y - TerrainField::kClearance);
  }
  out.distance = std::sqrt(best);
  out.floor = floor < 1e29f ? floor : s[out.sample].position.y - TerrainField::kClearance;
  return out;
}

TEST(TerrainFieldTest, TheNearestRoadIsWhatALookAtEverySampleFinds) {
  for (const TrackLayout& layout : LoadAllTrackLayouts()) {
    const CentreLine line = CentreLine::FromControlPoints(layout.points, layout.finishAt);
    const RoadProfile profile(layout, line);
    const TerrainField field(line, profile, GetEnvironment(layout.environment), layout.seed, 12.0f);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const LinePoint& p : line.Samples()) {
      minX = std::min(minX, p.position.x);
      maxX = std::max(maxX, p.position.x);
      minZ = std::min(minZ, p.position.z);
      maxZ = std::max(maxZ, p.position.z);
    }
    // Over the road's extent and a little past it on an uneven step, so points fall
    // everywhere within their cells, the corners farthest from the road included.
    int checked = 0;
    for (float x = minX - 30; x <= maxX + 30; x += 17.3f) {
      for (float z = minZ - 30; z <= maxZ + 30; z += 19.9f) {
        const RoadProximity got = field.Near(x, z);
        const RoadProximity want = Everything(line, field.core(), x, z);
        ASSERT_EQ(got.distance, want.distance) << layout.name << " at " << x << ", " << z;
        ASSERT_EQ(got.floor, want.floor) << layout.name << " at " << x << ", " << z;
        ASSERT_GE(got.sample, 0);
        const Vector3& p = line.Samples()[static_cast<size_t>(got.sample)].position;
        EXPECT_EQ(std::sqrt((p.x - x) * (p.x - x) + (p.z - z) * (p.z - z)), want.distance) << layout.name;
        ++checked;
      }
    }
    EXPECT_GT(checked, 100) << layout.name;
  }
}

}  // namespace
}  // namespace dm::content
