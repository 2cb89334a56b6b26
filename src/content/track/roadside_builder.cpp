// Roadside structures: the start gantry, checkpoint and speed-trap gates, and the pillars and
// deck underside wherever the road runs high above the land (the bridge of a figure of eight).
#include <algorithm>
#include <cmath>

#include "content/track/track_builders.h"

namespace dm::content {
namespace {

// An arch over the road at DISTANCE: two posts just outside the barriers and a beam.
void Arch(MeshData& m, const TrackContext& ctx, float distance, float height, const Color& post,
          const Color& beamA, const Color& beamB, int beamSquares) {
  LinePoint p = ctx.line.At(distance);
  RoadSection s = ctx.profile.AtDistance(distance);
  float left = s.barrierLeft + RoadProfile::kBarrierThickness + 0.8f;
  float right = s.barrierRight + RoadProfile::kBarrierThickness + 0.8f;
  for (float off : {-left, right}) {
    Vector3 base = p.position + p.right * off;
    float ground = std::min(base.y, ctx.field.Height(base.x, base.z));
    float h = p.position.y + height - ground;
    m.AddBox(Vector3(base.x, ground + h * 0.5f, base.z), Vector3(0.35f, h * 0.5f, 0.35f), post, p.right, Vec3::up,
             p.forward);
  }
  // The beam is cut into squares so a chequer or stripes can be painted on it.
  float span = left + right;
  float w = span / beamSquares;
  for (int i = 0; i < beamSquares; ++i) {
    float off = -left + (i + 0.5f) * w;
    Vector3 c = p.position + p.right * off + Vector3(0, height - 0.6f, 0);
    m.AddBox(c, Vector3(w * 0.5f, 0.6f, 0.3f), (i & 1) ? beamA : beamB, p.right, Vec3::up, p.forward);
  }
}

// Whether a pillar at P would stand on another, lower stretch of road.
bool OnLowerRoad(const TrackContext& ctx, const Vector3& p) {
  const auto& samples = ctx.line.Samples();
  const float reach = ctx.profile.MaxBarrierOffset() + 2.0f;
  for (const LinePoint& q : samples) {
    if (q.position.y > p.y - 4.0f) continue;
    float dx = q.position.x - p.x, dz = q.position.z - p.z;
    if (dx * dx + dz * dz < reach * reach) return true;
  }
  return false;
}

}  // namespace

void BuildRoadside(const TrackContext& ctx, TrackGeometry& out) {
  Arch(out.finishGantry, ctx, 0, 7.5f, Color::Bytes(60, 60, 64), Color::White(), Color::Bytes(20, 20, 20), 16);
  for (const CheckpointSpot& c : out.timeCheckpoints) {
    Arch(out.checkpointGates, ctx, c.distance, 6.5f, Color::Bytes(230, 230, 230), Color::Bytes(40, 180, 70),
         Color::White(), 6);
  }
  for (const CheckpointSpot& c : out.speedTraps) {
    Arch(out.speedTrapGates, ctx, c.distance, 6.0f, Color::Bytes(40, 40, 48), Color::Bytes(30, 90, 210),
         Color::Bytes(230, 40, 40), 5);
  }

  // Deck underside and pillars where the road is well above the land.
  const float hw = ctx.profile.halfWidth();
  std::vector<float> cuts = RoadStations(ctx.line);
  float lastPillar = -1e9f;
  for (size_t i = 0; i < cuts.size(); ++i) {
    LinePoint a = ctx.line.At(cuts[i]);
    LinePoint b = ctx.line.At(i + 1 < cuts.size() ? cuts[i + 1] : ctx.line.Length());
    float groundA = ctx.field.Height(a.position.x, a.position.z);
    if (a.position.y - groundA < 4.0f) continue;
    RoadSection sa = ctx.profile.AtDistance(a.distance), sb = ctx.profile.AtDistance(b.distance);
    float t = RoadProfile::kBarrierThickness;
    Vector3 down(0, -3.0f, 0);
    // Facing down: the band's corners in the opposite order to the road's.
    Vector3 p0 = a.position - a.right * (sa.barrierLeft + t) + down;
    Vector3 p1 = b.position - b.right * (sb.barrierLeft + t) + down;
    Vector3 p2 = b.position + b.right * (sb.barrierRight + t) + down;
    Vector3 p3 = a.position + a.right * (sa.barrierRight + t) + down;
    out.structures.AddQuad(p0, p3, p2, p1, Color::Bytes(90, 90, 96));
    if (a.distance - lastPillar < 18.0f) continue;
    bool placed = false;
    for (float off : {-hw * 0.6f, hw * 0.6f}) {
      Vector3 top = a.position + a.right * off + down;
      float ground = ctx.field.Height(top.x, top.z) - 0.5f;
      if (OnLowerRoad(ctx, top)) continue;
      float h = top.y - ground;
      out.structures.AddBox(Vector3(top.x, ground + h * 0.5f, top.z), Vector3(0.9f, h * 0.5f, 0.9f),
                            Color::Bytes(150, 148, 140), a.right, Vec3::up, a.forward);
      placed = true;
    }
    if (placed) lastPillar = a.distance;
  }
}

}  // namespace dm::content
