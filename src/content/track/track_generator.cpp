// Track generation: centre line, cross-section profile and terrain field first, then the
// stages that cut meshes and place the race scene data from them.
#include "content/track/track_generator.h"

#include <algorithm>
#include <cmath>

#include "content/track/track_builders.h"
#include "engine/core/log.h"

namespace dm::content {
namespace {
// The grid and the time-trial start lie within this many metres behind the line.
constexpr float kGridReach = 120;
}  // namespace

bool BoxVolume::Contains(const Vector3& p) const {
  Vector3 local = Quat::Inverse(rotation) * (p - center);
  return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f &&
         std::fabs(local.z) <= size.z * 0.5f;
}

std::size_t TrackGeometry::TriangleCount() const {
  std::size_t n = 0;
  for (const MeshData* m : {&road, &markings, &kerbs, &shoulders, &barriers, &structures, &terrain, &scenery, &water,
                            &finishGantry, &checkpointGates, &speedTrapGates}) {
    n += m->TriangleCount();
  }
  for (const PenaltyPatch& p : penaltyPatches) n += p.mesh.TriangleCount();
  return n;
}

TrackGeometry GenerateTrack(const TrackLayout& layout, const CancelCheck& cancelled) {
  TrackGeometry out;
  out.name = layout.name;
  out.environment = layout.environment;
  out.roadWidth = layout.roadWidth;
  if (std::string why = LayoutLimitProblem(layout); !why.empty()) {
    out.failure = why;
    return out;
  }
  auto stop = [&] {
    if (!cancelled || !cancelled()) return false;
    out = TrackGeometry{};
    out.name = layout.name;
    out.failure = "the load was stopped";
    return true;
  };
  if (layout.finishAt < 0 || layout.finishAt >= static_cast<int>(layout.points.size())) {
    out.failure = "finishAt is not a point index";
    return out;
  }
  out.line = CentreLine::FromControlPoints(layout.points, layout.finishAt);
  out.line.LevelStretch(-kGridReach, 20, 40);
  const Environment& env = GetEnvironment(layout.environment);
  RoadProfile profile(layout, out.line);

  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const LinePoint& p : out.line.Samples()) {
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minZ = std::min(minZ, p.position.z);
    maxZ = std::max(maxZ, p.position.z);
  }
  // Walls and mountains need room to be seen; the cell size keeps the grid near 4,000 cells.
  float margin = env.terrain == TerrainStyle::Mountains ? 190.0f : (env.terrain == TerrainStyle::Canyon ? 150.0f : 130.0f);
  minX -= margin, minZ -= margin, maxX += margin, maxZ += margin;
  float area = (maxX - minX) * (maxZ - minZ);
  float cell = std::max(9.0f, std::sqrt(area / 4000.0f));
  if (stop()) return out;
  TerrainField field(out.line, profile, env, layout.seed, cell);
  TrackContext ctx{layout, env, out.line, profile, field, cell, minX, minZ, maxX, maxZ, &cancelled};

  for (void (*stage)(const TrackContext&, TrackGeometry&) :
       {BuildRoad, PlaceRaceMarkers, BuildRoadside, BuildTerrain, BuildScenery}) {
    if (stop()) return out;
    stage(ctx, out);
  }
  stop();
  return out;
}

std::vector<std::string> LayoutProblems(const TrackLayout& layout, const TrackGeometry& g,
                                        const CancelCheck& cancelled) {
  std::vector<std::string> problems;
  if (!g.failure.empty()) return {g.failure};
  const float length = g.line.Length();
  if (length < 700 || length > 2700) problems.push_back(Str("lap of ", static_cast<int>(length), " m"));
  RoadProfile profile(layout, g.line);
  const auto& s = g.line.Samples();
  const int n = static_cast<int>(s.size());
  // The inside barrier folds over itself when a bend is tighter than its offset.
  for (int i = 0; i < n; ++i) {
    float k = s[i].curvature;
    if (std::fabs(k) < 1e-5f) continue;
    float inside = k > 0 ? profile.At(i).barrierRight : profile.At(i).barrierLeft;
    if (1 / std::fabs(k) < inside + 2) {
      problems.push_back(Str("bend at ", static_cast<int>(s[i].distance), " m has radius ",
                             static_cast<int>(1 / std::fabs(k)), " m, under its inside barrier"));
      break;
    }
  }
  // Two stretches more than 60 m apart along the line must keep their barriers apart, unless
  // one passes over the other with room for a truck below.
  const float reach = 2 * profile.MaxBarrierOffset() + 2 * RoadProfile::kBarrierThickness + 1;
  for (int i = 0; i < n; i += 2) {
    if (cancelled && i % 256 == 0 && cancelled()) return problems;
    for (int j = i + 1; j < n; j += 2) {
      float along = std::min(std::fabs(s[j].distance - s[i].distance), length - std::fabs(s[j].distance - s[i].distance));
      if (along < 60) continue;
      Vector3 d = s[j].position - s[i].position;
      if (d.x * d.x + d.z * d.z >= reach * reach) continue;
      if (std::fabs(d.y) >= 7.5f) continue;
      problems.push_back(Str("road at ", static_cast<int>(s[i].distance), " m and ", static_cast<int>(s[j].distance),
                             " m overlaps"));
      return problems;
    }
  }
  return problems;
}

}  // namespace dm::content
