// Road meshes: tarmac, lane markings, kerbs, shoulders, gravel traps and barriers, cut at
// stations along the centre line. The cross-section is level (no banking).
#include <algorithm>
#include <cmath>

#include "content/track/track_builders.h"
#include "engine/math/maths.h"

namespace dm::content {
namespace {

struct Station {
  LinePoint p;
  RoadSection s;
};

// Quad over the lateral band [a, b] (offsets along the right vector) between two stations,
// facing up; Y lifts it off the road.
void Band(MeshData& m, const Station& s0, const Station& s1, float a0, float b0, float a1, float b1, float y,
          const Color& c, float vScale) {
  Vector3 up(0, y, 0);
  Vector3 p0 = s0.p.position + s0.p.right * a0 + up;
  Vector3 p1 = s1.p.position + s1.p.right * a1 + up;
  Vector3 p2 = s1.p.position + s1.p.right * b1 + up;
  Vector3 p3 = s0.p.position + s0.p.right * b0 + up;
  float v0 = s0.p.distance * vScale, v1 = (s1.p.distance < s0.p.distance ? s0.p.distance + 1 : s1.p.distance) * vScale;
  m.AddQuad(p0, p1, p2, p3, c, {0, v0}, {0, v1}, {1, v1}, {1, v0});
}

// A vertical face at lateral offset OFF from Y0 to Y1 between two stations; FACINGRIGHT picks
// which way its normal points.
void Wall(MeshData& m, const Station& s0, const Station& s1, float off0, float off1, float y0, float y1,
          bool facingRight, const Color& c) {
  Vector3 b0 = s0.p.position + s0.p.right * off0 + Vector3(0, y0, 0);
  Vector3 t0 = s0.p.position + s0.p.right * off0 + Vector3(0, y1, 0);
  Vector3 b1 = s1.p.position + s1.p.right * off1 + Vector3(0, y0, 0);
  Vector3 t1 = s1.p.position + s1.p.right * off1 + Vector3(0, y1, 0);
  if (facingRight) {
    m.AddQuad(b0, t0, t1, b1, c);
  } else {
    m.AddQuad(b0, b1, t1, t0, c);
  }
}

}  // namespace

std::vector<float> RoadStations(const CentreLine& line) {
  std::vector<float> out;
  const float length = line.Length();
  float s = 0;
  while (s < length - 1.0f) {
    out.push_back(s);
    float r = std::min({line.RadiusAt(s), line.RadiusAt(s + 3), line.RadiusAt(s + 6)});
    // About 7 degrees of heading per cut, 2 to 8 m apart; grade changes are gentle enough.
    s += std::clamp(r * 0.12f, 2.0f, 8.0f);
  }
  return out;
}

void BuildRoad(const TrackContext& ctx, TrackGeometry& out) {
  const Environment& env = ctx.env;
  const float hw = ctx.profile.halfWidth();
  const float kw = RoadProfile::kKerbWidth;
  const float bh = RoadProfile::kBarrierHeight;
  const float bt = RoadProfile::kBarrierThickness;
  const float vScale = 1.0f / ctx.layout.roadWidth;
  std::vector<float> cuts = RoadStations(ctx.line);
  std::vector<Station> st;
  st.reserve(cuts.size());
  for (float d : cuts) st.push_back({ctx.line.At(d), ctx.profile.AtDistance(d)});

  int open[2] = {-1, -1};  // index of the gravel run being extended on each side
  const int n = static_cast<int>(st.size());
  for (int i = 0; i < n; ++i) {
    const Station& a = st[i];
    const Station& b = st[(i + 1) % n];
    float mid = a.p.distance + 0.5f * ctx.line.Wrap(b.p.distance - a.p.distance);
    RoadSection ms = ctx.profile.AtDistance(mid);
    bool stripe = (static_cast<int>(std::floor(mid / 4.0f)) & 1) != 0;

    Band(out.road, a, b, -hw, hw, -hw, hw, 0, env.road, vScale);

    // Edge lines, continuous.
    Band(out.markings, a, b, -hw + 0.35f, -hw + 0.55f, -hw + 0.35f, -hw + 0.55f, 0.02f, env.roadLine, vScale);
    Band(out.markings, a, b, hw - 0.55f, hw - 0.35f, hw - 0.55f, hw - 0.35f, 0.02f, env.roadLine, vScale);

    // Kerb band on both edges: painted in bends, plain shoulder elsewhere.
    Color kerb = ms.kerb ? ((i & 1) ? env.kerbA : env.kerbB) : env.shoulder;
    MeshData& kerbMesh = ms.kerb ? out.kerbs : out.shoulders;
    Band(kerbMesh, a, b, -hw - kw, -hw, -hw - kw, -hw, 0, kerb, vScale);
    Band(kerbMesh, a, b, hw, hw + kw, hw, hw + kw, 0, kerb, vScale);

    // Run-off to the barrier: gravel on the outside of sharp bends, shoulder elsewhere.
    for (int side : {-1, 1}) {
      int k = side < 0 ? 0 : 1;
      bool gravel = side < 0 ? ms.gravelLeft : ms.gravelRight;
      float oa = side < 0 ? a.s.barrierLeft : a.s.barrierRight;
      float ob = side < 0 ? b.s.barrierLeft : b.s.barrierRight;
      MeshData* target = &out.shoulders;
      Color c = env.shoulder;
      if (gravel) {
        if (open[k] < 0) {
          open[k] = static_cast<int>(out.penaltyPatches.size());
          out.penaltyPatches.push_back({});
          out.penaltyPatches.back().from = a.p.distance;
          out.penaltyPatches.back().side = side;
        }
        out.penaltyPatches[open[k]].to = b.p.distance;
        target = &out.penaltyPatches[open[k]].mesh;
        c = Color::Lerp(env.gravel, env.shoulder, (i % 3) * 0.12f);
      } else {
        open[k] = -1;
      }
      if (side < 0) {
        Band(*target, a, b, -oa, -hw - kw, -ob, -hw - kw, 0, c, vScale);
      } else {
        Band(*target, a, b, hw + kw, oa, hw + kw, ob, 0, c, vScale);
      }
      // Barrier: inner face, top, outer face that runs down as a skirt over the land's edge.
      Color bc = stripe ? env.barrierA : env.barrierB;
      float skirt = -3.0f;
      if (side < 0) {
        Wall(out.barriers, a, b, -oa, -ob, -0.3f, bh, true, bc);
        Band(out.barriers, a, b, -oa - bt, -oa, -ob - bt, -ob, bh, bc, vScale);
        Wall(out.barriers, a, b, -oa - bt, -ob - bt, skirt, bh, false, Color::Lerp(bc, Color::Black(), 0.25f));
      } else {
        Wall(out.barriers, a, b, oa, ob, -0.3f, bh, false, bc);
        Band(out.barriers, a, b, oa, oa + bt, ob, ob + bt, bh, bc, vScale);
        Wall(out.barriers, a, b, oa + bt, ob + bt, skirt, bh, true, Color::Lerp(bc, Color::Black(), 0.25f));
      }
    }
  }

  // Centre dashes: 3 m painted, 6 m gap.
  for (float d = 4.5f; d + 3 < ctx.line.Length() - 2; d += 9.0f) {
    Station a{ctx.line.At(d), {}}, b{ctx.line.At(d + 3), {}};
    Band(out.markings, a, b, -0.12f, 0.12f, -0.12f, 0.12f, 0.02f, env.roadLine, vScale);
  }
  // Chequered start line across the tarmac.
  const int squares = static_cast<int>(ctx.layout.roadWidth);
  for (int row = 0; row < 2; ++row) {
    Station a{ctx.line.At(-1.0f + row), {}}, b{ctx.line.At(row + 0.0f), {}};
    for (int c = 0; c < squares; ++c) {
      float x0 = -hw + c * (2 * hw / squares), x1 = x0 + 2 * hw / squares;
      Band(out.markings, a, b, x0, x1, x0, x1, 0.025f, ((c + row) & 1) ? Color::White() : Color::Bytes(20, 20, 20),
           vScale);
    }
  }
}

}  // namespace dm::content
