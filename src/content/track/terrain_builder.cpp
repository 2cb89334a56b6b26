// Terrain mesh: a flat-shaded height grid over the track's surroundings, coloured by slope and
// height in the environment's palette, plus the sea plane at the docks.
#include <algorithm>
#include <cmath>

#include "content/track/track_builders.h"
#include "engine/math/maths.h"

namespace dm::content {
namespace {

Color Shade(const Environment& env, const Vector3& n, float y, float noise) {
  float steep = 1 - n.y;  // 0 flat .. 1 vertical
  Color base = Color::Lerp(env.groundLow, env.groundHigh, noise);
  if (env.terrain == TerrainStyle::Canyon) {
    // Strata: bands of rock every few metres up the walls.
    int band = static_cast<int>(std::floor(y / 5.0f));
    Color strata = (band & 1) ? env.groundSteep : env.groundHigh;
    base = Color::Lerp(base, strata, Maths::Clamp01(steep * 3));
  } else if (env.terrain == TerrainStyle::Mountains) {
    base = steep > 0.45f ? env.groundSteep : base;
  } else {
    base = Color::Lerp(base, env.groundSteep, Maths::Clamp01((steep - 0.15f) * 2.5f));
  }
  float j = (noise - 0.5f) * 0.08f;
  return {Maths::Clamp01(base.r + j), Maths::Clamp01(base.g + j), Maths::Clamp01(base.b + j), 1};
}

}  // namespace

void BuildTerrain(const TrackContext& ctx, TrackGeometry& out) {
  const float cell = ctx.terrainCell;
  const int cols = std::max(1, static_cast<int>(std::ceil((ctx.maxX - ctx.minX) / cell)));
  const int rows = std::max(1, static_cast<int>(std::ceil((ctx.maxZ - ctx.minZ) / cell)));
  std::vector<float> h(static_cast<size_t>(cols + 1) * (rows + 1));
  for (int r = 0; r <= rows; ++r) {
    if (ctx.Cancelled()) return;  // the generator sees the same answer and drops the track
    for (int c = 0; c <= cols; ++c) {
      h[static_cast<size_t>(r) * (cols + 1) + c] = ctx.field.Height(ctx.minX + c * cell, ctx.minZ + r * cell);
    }
  }
  auto at = [&](int c, int r) {
    return Vector3(ctx.minX + c * cell, h[static_cast<size_t>(r) * (cols + 1) + c], ctx.minZ + r * cell);
  };
  out.terrain.positions.reserve(static_cast<size_t>(cols) * rows * 6);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Vector3 p00 = at(c, r), p10 = at(c + 1, r), p01 = at(c, r + 1), p11 = at(c + 1, r + 1);
      // Alternate the diagonal so the low-poly facets do not all lean the same way.
      bool flip = ((c + r) & 1) != 0;
      Vector3 tri[2][3] = {{p00, p01, p11}, {p00, p11, p10}};
      if (flip) {
        tri[0][0] = p00, tri[0][1] = p01, tri[0][2] = p10;
        tri[1][0] = p10, tri[1][1] = p01, tri[1][2] = p11;
      }
      for (auto& t : tri) {
        Vector3 n = Vec3::Normalized(Vec3::Cross(t[1] - t[0], t[2] - t[0]));
        Vector3 centre = (t[0] + t[1] + t[2]) / 3.0f;
        float noise = TerrainField::Noise(centre.x / 23.0f, centre.z / 23.0f, ctx.layout.seed + 11);
        out.terrain.AddTriangle(t[0], t[1], t[2], Shade(ctx.env, n, centre.y, noise));
      }
    }
  }
  if (ctx.env.water) {
    float y = ctx.field.seaLevel();
    float pad = 400;
    out.water.AddQuad({ctx.minX - pad, y, ctx.minZ - pad}, {ctx.minX - pad, y, ctx.maxZ + pad},
                      {ctx.maxX + pad, y, ctx.maxZ + pad}, {ctx.maxX + pad, y, ctx.minZ - pad},
                      Color::Bytes(40, 90, 140));
  }
}

}  // namespace dm::content
