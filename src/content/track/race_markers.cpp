// Race scene data placed along the centre line: racing-line nodes, the grid, the finish and
// checkpoint triggers, speed traps, nitro triggers, brake zones, cinematic camera spots and
// the minimap view. Times come from a simple speed profile of a quick truck.
#include <algorithm>
#include <cmath>

#include "content/track/track_builders.h"
#include "race/brakezone.h"
#include "engine/math/maths.h"

namespace dm::content {
namespace {

constexpr float kMph = 2.237f;         // m/s to the trucks' display unit
constexpr float kLateralGrip = 8.0f;   // m/s^2 a truck holds in a bend
constexpr float kTopSpeed = 30.0f;     // m/s on a straight
constexpr float kAccel = 3.0f;         // m/s^2 out of a bend
constexpr float kBraking = 6.0f;       // m/s^2 into a bend
constexpr float kSlack = 1.3f;         // checkpoint time over a clean run
constexpr float kZoneRadius = 250;     // m: bends tighter than this get a brake zone
constexpr float kZoneGrip = 8.0f;      // m/s^2 a computer driver asks of its tyres in a bend
constexpr float kFlatOut = 50.0f;      // m/s the quickest truck reaches on a straight
constexpr float kZoneApproachBraking = Brakezone::kApproachBraking;

float Radius(float k) { return std::fabs(k) > 1e-5f ? 1 / std::fabs(k) : 1e5f; }

// Speed a quick truck holds at each metre of the line (two passes round, so the lap closes).
std::vector<float> SpeedProfile(const CentreLine& line) {
  const auto& s = line.Samples();
  const int n = static_cast<int>(s.size());
  const float ds = line.Length() / n;
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = std::min(kTopSpeed, std::sqrt(kLateralGrip * Radius(s[i].curvature)));
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i <= n; ++i) {
      float prev = v[(i - 1) % n];
      v[i % n] = std::min(v[i % n], std::sqrt(prev * prev + 2 * kAccel * ds));
    }
    for (int i = n - 1; i >= -1; --i) {
      int k = WrapIndex(i, n);
      float next = v[(k + 1) % n];
      v[k] = std::min(v[k], std::sqrt(next * next + 2 * kBraking * ds));
    }
  }
  return v;
}

// Seconds to drive from A to B (B after A along the race direction) at the profile speeds.
float TimeBetween(const std::vector<float>& v, const CentreLine& line, float a, float b) {
  const int n = static_cast<int>(v.size());
  const float ds = line.Length() / n;
  float span = line.Wrap(b - a);
  float t = 0;
  for (float d = 0; d < span; d += ds) t += ds / std::max(3.0f, v[static_cast<int>(line.Wrap(a + d) / ds) % n]);
  return t;
}

BoxVolume CrossBox(const TrackContext& ctx, float distance, float height, float depth) {
  LinePoint p = ctx.line.At(distance);
  RoadSection s = ctx.profile.AtDistance(distance);
  float t = RoadProfile::kBarrierThickness;
  float width = s.barrierLeft + s.barrierRight + 2 * t;
  BoxVolume box;
  box.center = p.position + p.right * ((s.barrierRight - s.barrierLeft) * 0.5f) + Vector3(0, height * 0.5f - 0.5f, 0);
  box.rotation = Quat::LookRotation(p.forward);
  box.size = Vector3(width, height, depth);
  return box;
}

struct Run {
  float from, to;  // along the line (to may exceed the length when the run crosses the line)
};

// Stretches of samples where PRED holds, merged across the finish line.
template <class Pred>
std::vector<Run> Runs(const CentreLine& line, Pred pred) {
  const auto& s = line.Samples();
  const int n = static_cast<int>(s.size());
  const float ds = line.Length() / n;
  std::vector<Run> runs;
  int start = -1;
  for (int i = 0; i < n; ++i) {
    bool in = pred(s[i]);
    if (in && start < 0) start = i;
    if (!in && start >= 0) {
      runs.push_back({start * ds, i * ds});
      start = -1;
    }
  }
  if (start >= 0) {
    if (!runs.empty() && runs.front().from == 0) {
      runs.front().from = start * ds - line.Length();
    } else {
      runs.push_back({start * ds, line.Length()});
    }
  }
  return runs;
}

}  // namespace

void PlaceRaceMarkers(const TrackContext& ctx, TrackGeometry& out) {
  const CentreLine& line = ctx.line;
  const float length = line.Length();
  const float hw = ctx.profile.halfWidth();
  const auto& samples = line.Samples();
  const int n = static_cast<int>(samples.size());
  const float ds = length / n;

  // Racing line: a node about every 10 m, drawn a little towards the inside of the bends.
  {
    const int count = std::max(16, static_cast<int>(std::lround(length / 10.0f)));
    const int window = static_cast<int>(25 / ds);
    std::vector<Vector3> pts(count);
    for (int k = 0; k < count; ++k) {
      float d = k * length / count;
      int i = static_cast<int>(d / ds) % n;
      float sum = 0;
      for (int w = -window; w <= window; ++w) sum += samples[WrapIndex(i + w, n)].curvature;
      float k2 = sum / (2 * window + 1);
      float inside = Maths::Clamp(k2 * 40.0f, -1.0f, 1.0f) * 0.3f * hw;
      LinePoint p = line.At(d);
      pts[k] = p.position + p.right * inside;
    }
    out.racingLine.resize(count);
    for (int k = 0; k < count; ++k) {
      out.racingLine[k].position = pts[k];
      out.racingLine[k].rotation = Quat::LookRotation(Vec3::Normalized(pts[(k + 1) % count] - pts[k]));
    }
  }

  // Grid: two staggered columns behind the line; the pole is far enough back that the racers'
  // look-ahead points start behind or on the first node.
  constexpr int kSlots = 10;
  for (int i = 0; i < kSlots; ++i) {
    float d = length - (14.0f + 7.0f * i);
    LinePoint p = line.At(d);
    float lateral = ((i & 1) ? 1.0f : -1.0f) * hw * 0.45f;
    out.spawnPoints.push_back({p.position + p.right * lateral + Vector3(0, 0.5f, 0), Quat::LookRotation(p.forward)});
  }
  {
    LinePoint p = line.At(length - 110.0f);
    out.timeTrialStart = {p.position + Vector3(0, 0.5f, 0), Quat::LookRotation(p.forward)};
  }
  out.finish = CrossBox(ctx, 0, 7, 3);

  // Time checkpoints evenly round the lap, the last just before the line.
  std::vector<float> speed = SpeedProfile(line);
  out.estimatedLapTime = TimeBetween(speed, line, 0, length - 0.01f);
  {
    const int count = std::clamp(static_cast<int>(std::lround(length / 320.0f)), 3, 7);
    std::vector<float> at;
    for (int i = 1; i <= count; ++i) at.push_back(i * length / count - 30.0f);
    for (int i = 0; i < count; ++i) {
      CheckpointSpot c;
      c.kind = CheckpointKind::TimeCheckpoint;
      c.distance = at[i];
      c.box = CrossBox(ctx, at[i], 7, 3);
      c.timeToAdd = std::ceil(TimeBetween(speed, line, at[i], at[(i + 1) % count]) * kSlack + 1);
      out.timeCheckpoints.push_back(c);
    }
    // From a standing start at the back of the grid to the first checkpoint.
    float back = 14.0f + 7.0f * (kSlots - 1);
    float run = at[0] + back;
    float standing = std::sqrt(2 * std::min(run, 150.0f) / kAccel) + std::max(0.0f, run - 150.0f) / kTopSpeed;
    out.initialCheckpointTime = std::ceil(std::max(standing, TimeBetween(speed, line, -back, at[0])) * kSlack + 2);
  }

  // Speed traps where a truck is fastest: the highest peaks of the profile, 150 m apart,
  // clear of the finish line.
  {
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return speed[a] > speed[b]; });
    std::vector<float> picked;
    for (int i : order) {
      float d = i * ds;
      if (d < 40 || d > length - 40) continue;
      bool apart = std::all_of(picked.begin(), picked.end(), [&](float p) {
        float gap = std::fabs(p - d);
        return std::min(gap, length - gap) > 150;
      });
      // The last metres of a straight: where the profile starts to fall for the next bend.
      if (apart && speed[(i + 1) % n] <= speed[i]) picked.push_back(d);
      if (picked.size() == 3) break;
    }
    std::sort(picked.begin(), picked.end());
    for (float d : picked) {
      CheckpointSpot c;
      c.kind = CheckpointKind::Speedtrap;
      c.distance = d;
      c.box = CrossBox(ctx, d, 7, 3);
      out.speedTraps.push_back(c);
    }
  }

  // Nitro triggers at the start of every long straight; a twisty lap gets one on its longest
  // fast stretch.
  {
    auto open = [&](const Run& r) {
      NitroSpot spot;
      spot.distance = line.Wrap(r.from + 15);
      spot.straightLength = r.to - r.from;
      spot.box = CrossBox(ctx, spot.distance, 5, 4);
      out.nitroTriggers.push_back(spot);
    };
    for (const Run& r : Runs(line, [](const LinePoint& p) { return Radius(p.curvature) > 250; })) {
      if (r.to - r.from >= 120) open(r);
    }
    if (out.nitroTriggers.empty()) {
      auto runs = Runs(line, [](const LinePoint& p) { return Radius(p.curvature) > 120; });
      auto longest = std::max_element(runs.begin(), runs.end(),
                                      [](const Run& a, const Run& b) { return a.to - a.from < b.to - b.from; });
      if (longest != runs.end() && longest->to - longest->from >= 50) open(*longest);
    }
  }

  // Brake zones: from where a quick truck flat out must start braking for a bend it cannot take
  // at full speed, through the bend until it opens out past its tightest point, at the speed the bend
  // allows. Laid as short boxes one after another, so a zone follows the road round the bend;
  // each box also says how far it still is to where the bend's speed must be reached, so a
  // driver brakes late rather than crawling up to the bend from the zone's first metre. Where
  // two bends' zones meet, the one that asks for less speed at that point holds.
  {
    constexpr float kPiece = 10;  // m of line per box
    std::vector<float> limit(n, 1e9f);   // m/s, per sample: the bend's speed
    std::vector<float> runUp(n, 0);      // m still to go to where it applies
    std::vector<float> radius(n, 1e9f);  // the bend each sample's limit is for
    auto asked = [](float bend, float run) { return std::sqrt(bend * bend + 2 * kZoneApproachBraking * run); };
    for (const Run& r : Runs(line, [](const LinePoint& p) { return Radius(p.curvature) < kZoneRadius; })) {
      float minR = 1e9f, apex = r.from;
      for (float d = r.from; d < r.to; d += ds) {
        float rad = line.RadiusAt(d);
        if (rad < minR) minR = rad, apex = d;
      }
      const float bend = std::sqrt(kZoneGrip * minR);
      if (bend >= kFlatOut) continue;
      // On past the apex until the bend opens out, so no truck floors it at full lock.
      float opens = apex;
      while (opens < r.to && line.RadiusAt(opens) < 2 * minR) opens += ds;
      // The bend's speed is needed from where it has closed in to near its tightest.
      float closes = r.from;
      while (closes < apex && line.RadiusAt(closes) > 1.5f * minR) closes += ds;
      // Back to where a truck flat out has to start braking for it.
      const float braking = (kFlatOut * kFlatOut - bend * bend) / (2 * kZoneApproachBraking);
      for (float d = closes - braking; d <= opens; d += ds) {
        int i = static_cast<int>(line.Wrap(d) / ds) % n;
        const float run = std::max(0.0f, closes - d);
        if (asked(bend, run) < std::min(kFlatOut, asked(limit[i], runUp[i]))) limit[i] = bend, runUp[i] = run, radius[i] = minR;
      }
    }
    for (int i = 0; i < n;) {
      if (limit[i] > 1e8f) {
        ++i;
        continue;
      }
      int j = i;
      while (j < n && limit[j] == limit[i] && (j - i) * ds < kPiece) ++j;
      BrakeZoneSpot z;
      z.bendRadius = radius[i];
      z.targetSpeed = Maths::Clamp(limit[i] * kMph, 20.0f, 110.0f);
      z.runUp = runUp[j - 1];  // from the box's far end: the least
      z.distance = line.Wrap((i + j) * 0.5f * ds);
      z.box = CrossBox(ctx, z.distance, 6, (j - i) * ds + 2);  // a little overlap: no gap between boxes
      out.brakeZones.push_back(z);
      i = j;
    }
  }

  // Cinematic camera spots every 100 m, alternating sides, above the land and never on
  // another stretch of road (the figure of eight crosses itself).
  {
    int side = 1;
    for (float d = 50; d < length; d += 100, side = -side) {
      for (float shift : {0.0f, 25.0f, -25.0f}) {
        bool placed = false;
        for (int s : {side, -side}) {
          LinePoint p = line.At(d + shift);
          float off = ctx.profile.BarrierOffset(d + shift, s) + 12.0f;
          Vector3 at = p.position + p.right * (s * off);
          if (ctx.field.Near(at.x, at.z).distance < off - 1.0f) continue;
          at.y = std::max(p.position.y + 6.0f, ctx.field.Height(at.x, at.z) + 3.0f);
          out.cameraPositions.push_back(at);
          placed = true;
          break;
        }
        if (placed) break;
      }
    }
  }

  // Minimap: the whole centre line with a margin, seen from straight above.
  {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, maxY = -1e9f;
    for (const LinePoint& p : samples) {
      minX = std::min(minX, p.position.x);
      maxX = std::max(maxX, p.position.x);
      minZ = std::min(minZ, p.position.z);
      maxZ = std::max(maxZ, p.position.z);
      maxY = std::max(maxY, p.position.y);
    }
    out.minimapSize = std::ceil(std::max(maxX - minX, maxZ - minZ) * 0.5f + 25.0f);
    out.minimapPosition = Vector3((minX + maxX) * 0.5f, maxY + 200.0f, (minZ + maxZ) * 0.5f);
  }
}

}  // namespace dm::content
