// The generated tracks, layout by layout: the road is sound, the racing line and the grid lie
// on it, and a run along the centre line meets every trigger the race counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/track/road_profile.h"
#include "content/track/surface_query.h"
#include "content/track/track_generator.h"
#include "race/brakezone.h"

namespace dm::content {
namespace {

// Measures each generated track against what a race needs from it. Track builds a layout on first
// use and keeps it with its geometry, and the EveryTrack tests run once per layout name, reading
// both through that cache. Most checks follow the centre line, either sample by sample or by
// distance from the finish, and compare other parts with it: grid slots, trigger boxes, land,
// brake zones and cameras. The TrackSet tests look at the layouts as a group, or at one layout by
// name.
struct BuiltTrack {
  TrackLayout layout;
  TrackGeometry geometry;
};

// Generating every layout takes a moment; each is built once for the whole suite.
const BuiltTrack& Track(const std::string& name) {
  // A map keeps its elements in place when others are added, so the references returned earlier
  // stay valid.
  static std::map<std::string, BuiltTrack> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    for (TrackLayout& l : LoadAllTrackLayouts()) {
      // A miss loads all the layouts but generates geometry only for the one asked for, as
      // generating is the slow part.
      if (l.name == name) it = cache.emplace(name, BuiltTrack{l, GenerateTrack(l)}).first;
    }
  }
  // Reached when no layout has the name; gtest reports the exception as a failure of the test that
  // asked.
  if (it == cache.end()) throw std::runtime_error("no layout " + name);
  return it->second;
}

// Supplies the suite's parameters, so a newly listed layout gets the EveryTrack tests without a
// change here.
std::vector<std::string> Names() { return ListTrackLayouts(); }

class EveryTrack : public ::testing::TestWithParam<std::string> {
 protected:
  const TrackLayout& layout() { return Track(GetParam()).layout; }
  const TrackGeometry& geo() { return Track(GetParam()).geometry; }
};

TEST_P(EveryTrack, BuildsASoundRoadOfRaceLength) {
  EXPECT_TRUE(LayoutProblems(layout(), geo()).empty()) << ::testing::PrintToString(LayoutProblems(layout(), geo()));
  EXPECT_GE(geo().line.Length(), 780);
  EXPECT_LE(geo().line.Length(), 2550);
  EXPECT_FALSE(geo().road.Empty());
  EXPECT_FALSE(geo().barriers.Empty());
  EXPECT_FALSE(geo().terrain.Empty());
  EXPECT_FALSE(geo().scenery.Empty());
  for (const MeshData* m : {&geo().road, &geo().terrain, &geo().barriers}) {
    EXPECT_EQ(m->positions.size(), m->normals.size());
    EXPECT_EQ(m->positions.size(), m->colors.size());
    EXPECT_EQ(m->positions.size(), m->uvs.size());
    // An index past the vertex arrays would make a triangle read outside them. ASSERT stops at the
    // first one, so a bad mesh does not print thousands of lines.
    for (std::uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
  }
}

TEST_P(EveryTrack, RacingLineIsClosedAndEveryNodeLiesOnTheRoad) {
  const auto& nodes = geo().racingLine;
  ASSERT_GE(nodes.size(), 16u);
  // Built from the road mesh alone, so finding a height means the point is over the road and not
  // merely over land.
  SurfaceQuery tarmac({&geo().road});
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Vector3& p = nodes[i].position;
    // The modulo pairs the last node with node 0, so the closing gap is tested like the others.
    const Vector3& next = nodes[(i + 1) % nodes.size()].position;
    // A racer's look-ahead point runs through the nodes; 15 m gaps keep the route close to the road.
    EXPECT_LT(Vec3::Distance(p, next), 15.0f) << "node " << i << " to the next (the last closes the loop)";
    // A cosine of 0.99 allows about 8 degrees between a node's heading and the direction to the
    // next node.
    EXPECT_GT(Vec3::Dot(nodes[i].rotation * Vec3::forward, Vec3::Normalized(next - p)), 0.99f) << "node " << i;
    float h = 0;
    // The node's own height goes in as well as x and z, because where a track crosses itself one
    // spot has two road heights.
    ASSERT_TRUE(tarmac.HeightNear(p.x, p.z, p.y, h)) << "node " << i << " is off the tarmac";
    EXPECT_NEAR(h, p.y, 0.3f) << "node " << i;
  }
  EXPECT_LT(Vec3::Distance(nodes.front().position, geo().line.At(0).position), 4.0f) << "node 0 is on the finish line";
}

TEST_P(EveryTrack, SpawnPointsStandOnTheRoadBehindTheLineFacingAlongTheRoute) {
  const auto& grid = geo().spawnPoints;
  ASSERT_GE(grid.size(), 8u);
  SurfaceQuery tarmac({&geo().road});
  const float length = geo().line.Length();
  for (size_t i = 0; i < grid.size(); ++i) {
    const Vector3& p = grid[i].position;
    float h = 0;
    ASSERT_TRUE(tarmac.HeightNear(p.x, p.z, p.y, h)) << "slot " << i << " is off the tarmac";
    EXPECT_NEAR(p.y - h, 0.5f, 0.1f) << "slot " << i << " hovers half a metre over the road";
    const LinePoint& near = geo().line.Samples()[geo().line.NearestSample(p, 3)];
    EXPECT_GT(Vec3::Dot(grid[i].rotation * Vec3::forward, near.forward), 0.97f) << "slot " << i;
    // Distance counts up from the finish line, so a slot just behind it has a value near the full
    // length: on a 1000 m lap, between 900 and 990.
    EXPECT_GT(near.distance, length - 100) << "slot " << i << " is just behind the line";
    EXPECT_LT(near.distance, length - 10) << "slot " << i << " leaves the first node ahead";
    // j stays below i, so each pair is compared once and no slot with itself.
    for (size_t j = 0; j < i; ++j) EXPECT_GT(Vec3::Distance(p, grid[j].position), 5.0f) << i << " and " << j;
  }
}

TEST_P(EveryTrack, ARunAlongTheCentreLineEntersEachTriggerOncePerLap) {
  struct Counted {
    std::string what;
    BoxVolume box;
    int entries = 0;
    // Whether the previous step was in the box. Only a change from outside to inside counts, so
    // several steps in a row within one box make one entry.
    bool inside = false;
  };
  std::vector<Counted> triggers{{"finish", geo().finish}};
  for (const CheckpointSpot& c : geo().timeCheckpoints) triggers.push_back({"checkpoint", c.box});
  for (const CheckpointSpot& c : geo().speedTraps) triggers.push_back({"speed trap", c.box});
  for (const NitroSpot& c : geo().nitroTriggers) triggers.push_back({"nitro", c.box});
  ASSERT_GE(geo().timeCheckpoints.size(), 3u);
  ASSERT_GE(geo().speedTraps.size(), 1u);
  ASSERT_GE(geo().nitroTriggers.size(), 1u);
  // Start on the grid's pole and drive three laps at truck height.
  const int laps = 3;
  const float length = geo().line.Length();
  const float start = length - 14;
  // The run starts 14 m before the line and ends 14 m before it three laps later, so it crosses
  // the finish three times. d grows beyond the lap length, which relies on At wrapping round. A
  // box thinner than the 0.5 m step could be missed.
  for (float d = start; d < start + laps * length; d += 0.5f) {
    Vector3 body = geo().line.At(d).position + Vector3(0, 1.0f, 0);
    for (Counted& t : triggers) {
      bool in = t.box.Contains(body);
      if (in && !t.inside) ++t.entries;
      t.inside = in;
    }
  }
  for (const Counted& t : triggers) EXPECT_EQ(t.entries, laps) << t.what;
}

TEST_P(EveryTrack, TheLandNeverCoversTheRoad) {
  SurfaceQuery land({&geo().terrain}, 16);
  const float hw = layout().roadWidth * 0.5f;
  for (const LinePoint& p : geo().line.Samples()) {
    // Five points across the road, the outer two 1 m beyond its edges: for a 12 m road -7, -3, 0,
    // 3 and 7.
    for (float off : {-hw - 1, -hw * 0.5f, 0.0f, hw * 0.5f, hw + 1}) {
      Vector3 q = p.position + p.right * off;
      // Checks every land surface found at the spot. Where there is none the loop does not run, so
      // a gap in the land under the road passes.
      for (float h : land.HeightsAt(q.x, q.z)) {
        ASSERT_LT(h, q.y - 0.2f) << "at " << p.distance << " m, " << off << " m from the centre";
      }
    }
  }
}

TEST_P(EveryTrack, BrakeZonesLeadIntoSharpBendsWithASpeedTheBendAllows) {
  for (const BrakeZoneSpot& z : geo().brakeZones) {
    EXPECT_LT(z.bendRadius, 250.0f);
    EXPECT_GE(z.targetSpeed, 20.0f);
    EXPECT_LE(z.targetSpeed, 110.0f);
    // The bend's tightest point is near: ahead within braking reach of a flat-out truck (about
    // 140 m) plus the bend's own long way in to it, or behind while the bend opens out.
    float tightest = 1e9f;
    for (float d = -300; d < 600; d += 0.5f) tightest = std::min(tightest, geo().line.RadiusAt(z.distance + d));
    // The slack is 5 percent plus half a metre: a zone made for a 40 m bend needs a radius of 42.5
    // m or less somewhere in the window.
    EXPECT_LE(tightest, z.bendRadius * 1.05f + 0.5f) << "zone at " << z.distance;
    EXPECT_GE(z.runUp, 0.0f);
  }
  // On the way in a driver may carry more than the bend's speed, but never more than it can
  // shed at the planned braking before the next box asks for less.
  std::vector<std::pair<float, float>> allowed;  // distance, m/s
  for (const BrakeZoneSpot& z : geo().brakeZones) {
    Brakezone zone;
    zone.targetSpeed = z.targetSpeed;
    zone.runUp = z.runUp;
    // AllowedSpeed is in miles per hour; dividing by 2.237 gives the metres per second that the
    // braking formula needs.
    allowed.emplace_back(z.distance, zone.AllowedSpeed() / 2.237f);
  }
  // Pairs sort by distance first, which puts neighbouring boxes next to each other for the loop
  // below.
  std::sort(allowed.begin(), allowed.end());
  for (size_t k = 1; k < allowed.size(); ++k) {
    const float gap = allowed[k].first - allowed[k - 1].first;
    if (gap > 15) continue;  // not the next box of the same zone
    // The speed from which braking over the gap just reaches the next box's speed, from v² = u² +
    // 2as. If the braking were 10 m/s², a 10 m gap before a 20 m/s box would allow sqrt(400 +
    // 200), about 24.5 m/s.
    const float reachable = std::sqrt(allowed[k].second * allowed[k].second + 2 * Brakezone::kApproachBraking * gap);
    // Boxes up to 10 m long each speak for their far end, not their centre: 1 m/s of play.
    EXPECT_LE(allowed[k - 1].second, reachable + 1.0f) << "box at " << allowed[k - 1].first << " m";
  }
  for (const BrakeZoneSpot& a : geo().brakeZones) {
    for (const BrakeZoneSpot& b : geo().brakeZones) {
      if (a.bendRadius < b.bendRadius) {
        EXPECT_LE(a.targetSpeed, b.targetSpeed) << "a tighter bend is slower";
      }
    }
  }
}

TEST_P(EveryTrack, CamerasAndMinimapSeeTheTrack) {
  ASSERT_GE(geo().cameraPositions.size(), 6u);
  for (const Vector3& c : geo().cameraPositions) {
    const LinePoint& near = geo().line.Samples()[geo().line.NearestSample(c)];
    // Heights are set to zero so that a high camera does not count as far from the road.
    float gap = Vec3::Distance(Vector3(c.x, 0, c.z), Vector3(near.position.x, 0, near.position.z));
    EXPECT_GT(gap, layout().roadWidth * 0.5f + 2) << "off the road";
    EXPECT_LT(gap, 60.0f) << "close enough to fill the view";
  }
  for (const LinePoint& p : geo().line.Samples()) {
    // Size is used as a half width: the view reaches this far to each side of its centre.
    EXPECT_LT(std::fabs(p.position.x - geo().minimapPosition.x), geo().minimapSize);
    EXPECT_LT(std::fabs(p.position.z - geo().minimapPosition.z), geo().minimapSize);
    EXPECT_GT(geo().minimapPosition.y, p.position.y + 50);
  }
}

// The layout name is used unchanged as the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, EveryTrack, ::testing::ValuesIn(Names()),
                         [](const auto& test) { return test.param; });

TEST(TrackSet, HasAFigureOfEightWhoseCrossingIsABridge) {
  bool crossing = false;
  for (const std::string& name : Names()) {
    const auto& s = Track(name).geometry.line.Samples();
    const float length = Track(name).geometry.line.Length();
    for (size_t i = 0; i < s.size(); i += 2) {
      for (size_t j = i + 1; j < s.size(); j += 2) {
        float along = std::fabs(s[j].distance - s[i].distance);
        // Takes the shorter way round the lap. On a 1000 m lap, samples at 10 and 980 m are 970 m
        // apart one way but 30 m the other, so they are neighbours and not a crossing.
        if (std::min(along, length - along) < 100) continue;
        Vector3 d = s[j].position - s[i].position;
        // A squared distance, so 4 means within 2 m seen from above.
        if (d.x * d.x + d.z * d.z > 4) continue;
        crossing = true;
        EXPECT_GT(std::fabs(d.y), 7.5f) << name << ": room for a truck under the bridge";
      }
    }
  }
  EXPECT_TRUE(crossing);
}

TEST(TrackSet, RangesFromShortAndTightToLongWithClimbs) {
  float shortest = 1e9f, longest = 0, highest = 0, tightest = 1e9f;
  for (const std::string& name : Names()) {
    const TrackGeometry& g = Track(name).geometry;
    shortest = std::min(shortest, g.line.Length());
    longest = std::max(longest, g.line.Length());
    float lo = 1e9f, hi = -1e9f;
    for (const LinePoint& p : g.line.Samples()) {
      lo = std::min(lo, p.position.y), hi = std::max(hi, p.position.y);
      // Curvature is signed and zero on a straight. The floor of 1e-5 avoids dividing by zero and
      // caps the radius at 100 km.
      tightest = std::min(tightest, 1 / std::max(1e-5f, std::fabs(p.curvature)));
    }
    // lo and hi start afresh for each track, so this is the climb within one lap and not the
    // difference between tracks.
    highest = std::max(highest, hi - lo);
  }
  EXPECT_LT(shortest, 900);
  EXPECT_GT(longest, 2300);
  EXPECT_GT(highest, 25) << "some lap climbs";
  EXPECT_LT(tightest, 25) << "some lap has a hairpin";
}

TEST(TrackSet, GravelTrapsLieOutsideTheTarmac) {
  const BuiltTrack& t = Track("Glacier");
  // Without a patch the loops below would check nothing and still pass.
  ASSERT_FALSE(t.geometry.penaltyPatches.empty());
  const float hw = t.layout.roadWidth * 0.5f;
  for (const PenaltyPatch& p : t.geometry.penaltyPatches) {
    for (const Vector3& v : p.mesh.positions) {
      const LinePoint& near = t.geometry.line.Samples()[t.geometry.line.NearestSample(v, 2)];
      // Projecting on the road's right vector drops the part of the offset that runs along the
      // road and leaves the sideways distance.
      float lateral = std::fabs(Vec3::Dot(v - near.position, near.right));
      EXPECT_GT(lateral, hw + RoadProfile::kKerbWidth - 0.3f);
    }
  }
}

}  // namespace
}  // namespace dm::content
