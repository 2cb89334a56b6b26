// Terrain heights. The land within reach of the road sits under every road point it could
// touch through a terrain triangle, so the road is never buried; past that it blends into the
// environment's own shape.
#include "content/track/terrain_field.h"

#include <algorithm>
#include <cmath>

#include "engine/math/maths.h"

namespace dm::content {
namespace {

// Repeatable value in [0, 1] for a lattice point. The arithmetic is unsigned so that overflow and
// negative coordinates wrap in a defined way, and the 24 bits kept fit a float exactly.
float Hash(int x, int z, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / float(0xffffff);
}

float ValueNoise(float x, float z, std::uint32_t seed) {
  // Floor keeps the fractions in range below zero: -0.25 lies in cell -1 at 0.75.
  int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
  float fx = x - x0, fz = z - z0;
  // The eased fractions have zero slope at the cell edges, so neighbouring cells join without a
  // crease.
  float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
  float a = Hash(x0, z0, seed), b = Hash(x0 + 1, z0, seed);
  float c = Hash(x0, z0 + 1, seed), d = Hash(x0 + 1, z0 + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

float SmoothStep01(float t) {
  t = Maths::Clamp01(t);
  return t * t * (3 - 2 * t);
}

}  // namespace

// Three octaves weighted 0.5, 0.25 and 0.125. Dividing by their sum, 0.875, brings the result back
// to [0, 1]. The step of 2.03 rather than 2 keeps the lattices from lining up.
float TerrainField::Noise(float x, float z, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < 3; ++o) {
    sum += ValueNoise(x, z, seed + o * 101) * amp;
    norm += amp;
    x *= 2.03f;
    z *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Keeps pointers to LINE and ENV, which must outlive the field; PROFILE is read only here.
TerrainField::TerrainField(const CentreLine& line, const RoadProfile& profile, const Environment& env,
                           std::uint32_t seed, float cellSize)
    : line_(&line), env_(&env), seed_(seed) {
  // Any terrain triangle that overlaps the road band has all its corners within one cell
  // diagonal of a road point: hold those corners under that point.
  core_ = profile.MaxBarrierOffset() + RoadProfile::kBarrierThickness + cellSize * 1.5f;
  blend_ = env.terrain == TerrainStyle::Canyon ? 30.0f : 45.0f;
  const auto& s = line.Samples();
  float maxX = -1e9f, maxZ = -1e9f;
  minX_ = minZ_ = 1e9f;
  for (const LinePoint& p : s) {
    minX_ = std::min(minX_, p.position.x);
    minZ_ = std::min(minZ_, p.position.z);
    maxX = std::max(maxX, p.position.x);
    maxZ = std::max(maxZ, p.position.z);
  }
  seaZ_ = maxZ + 45;
  cell_ = 16;
  // The extra row and column hold the samples that lie exactly on the far edges.
  cols_ = static_cast<int>((maxX - minX_) / cell_) + 1;
  rows_ = static_cast<int>((maxZ - minZ_) / cell_) + 1;
  buckets_.assign(static_cast<size_t>(cols_) * rows_, {});
  for (size_t i = 0; i < s.size(); ++i) {
    int cx = static_cast<int>((s[i].position.x - minX_) / cell_);
    int cz = static_cast<int>((s[i].position.z - minZ_) / cell_);
    buckets_[static_cast<size_t>(cz) * cols_ + cx].push_back(static_cast<int>(i));
  }
}

RoadProximity TerrainField::Near(float x, float z) const {
  RoadProximity out;
  const auto& s = line_->Samples();
  float reach = core_;
  float best = 1e30f;
  float floor = 1e30f;
  // Search the rings of buckets until the nearest sample is certain (or the grid is exhausted).
  int cx = static_cast<int>(std::floor((x - minX_) / cell_));
  int cz = static_cast<int>(std::floor((z - minZ_) / cell_));
  int maxRing = std::max(cols_, rows_) + 2;
  auto visit = [&](int bx, int bz) {
    if (bx < 0 || bz < 0 || bx >= cols_ || bz >= rows_) return;
    for (int i : buckets_[static_cast<size_t>(bz) * cols_ + bx]) {
      const Vector3& p = s[i].position;
      float d2 = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
      if (d2 < best) {
        best = d2;
        out.sample = i;
      }
      if (d2 < reach * reach) floor = std::min(floor, p.y - kClearance);
    }
  };
  for (int ring = 0; ring <= maxRing; ++ring) {
    // Only the ring's own cells, row by row: the inner ones were seen by the smaller rings,
    // and this order keeps the first of two equally near samples the one that wins.
    for (int dz = -ring; dz <= ring; ++dz) {
      const int bz = cz + dz;
      if (bz < 0 || bz >= rows_) continue;
      if (dz == -ring || dz == ring) {
        for (int bx = std::max(cx - ring, 0); bx <= std::min(cx + ring, cols_ - 1); ++bx) visit(bx, bz);
      } else {
        visit(cx - ring, bz);
        visit(cx + ring, bz);
      }
    }
    // Everything closer than ring * cell has been seen.
    float seen = ring * cell_;
    if (out.sample >= 0 && seen * seen >= best && seen >= reach) break;
  }
  out.distance = std::sqrt(best);
  out.floor = floor < 1e29f ? floor : (out.sample >= 0 ? s[out.sample].position.y - kClearance : 0);
  return out;
}

// Land shape before blending. ROADY arrives with the clearance already taken off, and D is the
// distance to the nearest sample. Relief fades in from core_ outwards, so the land starts out near
// road level.
float TerrainField::Natural(float x, float z, float d, float roadY) const {
  const float relief = env_->relief;
  const float n = Noise(x / 70.0f, z / 70.0f, seed_);
  const float away = SmoothStep01((d - core_) / 120.0f);
  switch (env_->terrain) {
    case TerrainStyle::Dunes:
      return roadY + relief * (0.25f + 0.75f * n) * SmoothStep01((d - core_) / 50.0f) +
             relief * 1.5f * away * Noise(x / 200.0f, z / 200.0f, seed_ + 7);
    case TerrainStyle::Terraces: {
      float h = relief * (0.5f + 0.5f * n) * SmoothStep01((d - core_) / 70.0f) + relief * 0.8f * away;
      // Rounds down to 5 m steps: a rise of 13 becomes a terrace at 10.
      return roadY + std::floor(h / 5.0f) * 5.0f;
    }
    case TerrainStyle::Hills:
      // Noise below 0.35 makes the first term negative, so hills can dip under the road's level.
      return roadY + relief * (n - 0.35f) * SmoothStep01((d - core_) / 40.0f) + relief * 1.2f * away * n;
    case TerrainStyle::Mountains:
      return roadY + relief * (0.15f + n) * std::pow(SmoothStep01((d - core_) / 160.0f), 1.2f) * 1.6f;
    case TerrainStyle::Flat:
      if (env_->water && z > seaZ_) return seaLevel() - 4.0f;
      return roadY + 0.1f * n;
    case TerrainStyle::Canyon:
      // The wall starts 10 m beyond core_ and reaches full height 50 m later.
      return roadY + relief * (0.7f + 0.3f * n) * SmoothStep01((d - core_ - 10.0f) / 50.0f) +
             3.0f * Noise(x / 20.0f, z / 20.0f, seed_ + 3);
  }
  return roadY;
}

float TerrainField::Height(float x, float z) const {
  RoadProximity near = Near(x, z);
  // No sample was found, so there is no road height to work from.
  if (near.sample < 0) return 0;
  float roadY = line_->Samples()[near.sample].position.y;
  // t is 0 at core_ and 1 at blend_ metres past it. Halfway, at 22.5 m of a 45 m blend, the land
  // is an even mix of road level and natural shape.
  float t = SmoothStep01((near.distance - core_) / blend_);
  float natural = Natural(x, z, near.distance, roadY - kClearance);
  // Inside core_ the lowest road in reach decides, not the nearest, which keeps a lower road from
  // being buried beside a higher one.
  float h = near.distance < core_ ? near.floor : Maths::Lerp(roadY - kClearance, natural, t);
  // Docks: the quay ends at a wall into the sea, even close to the road.
  if (env_->water && z > seaZ_) h = std::min(h, seaLevel() - 4.0f);
  return h;
}

}  // namespace dm::content
