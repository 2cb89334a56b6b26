// Surface lookups by 2D point-in-triangle tests over a coarse grid.
#include "content/track/surface_query.h"

#include <algorithm>
#include <cmath>

namespace dm::content {

// Copies the upward-facing triangles, so the meshes are read only during construction and later
// changes to them are not seen. CELL must be above zero.
SurfaceQuery::SurfaceQuery(std::vector<const MeshData*> meshes, float cell) : cell_(cell) {
  float maxX = -1e9f, maxZ = -1e9f;
  minX_ = minZ_ = 1e9f;
  for (const MeshData* m : meshes) {
    // Written as i + 2 < size because size() - 2 would wrap round on an empty mesh.
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      Tri t{m->positions[m->indices[i]], m->positions[m->indices[i + 1]], m->positions[m->indices[i + 2]]};
      Vector3 n = Vec3::Cross(t.b - t.a, t.c - t.a);
      if (n.y <= 1e-6f) continue;  // walls and undersides are not something to stand on
      tris_.push_back(t);
      for (const Vector3& p : {t.a, t.b, t.c}) {
        minX_ = std::min(minX_, p.x), maxX = std::max(maxX, p.x);
        minZ_ = std::min(minZ_, p.z), maxZ = std::max(maxZ, p.z);
      }
    }
  }
  // The grid stays empty here, which HeightsAt() takes to mean no surface anywhere.
  if (tris_.empty()) return;
  // The extra column holds points on the far edge: with 8 m cells a width of 16 m needs index 2,
  // hence three columns.
  cols_ = static_cast<int>((maxX - minX_) / cell_) + 1;
  rows_ = static_cast<int>((maxZ - minZ_) / cell_) + 1;
  grid_.assign(static_cast<size_t>(cols_) * rows_, {});
  for (size_t i = 0; i < tris_.size(); ++i) {
    const Tri& t = tris_[i];
    int x0 = static_cast<int>((std::min({t.a.x, t.b.x, t.c.x}) - minX_) / cell_);
    int x1 = static_cast<int>((std::max({t.a.x, t.b.x, t.c.x}) - minX_) / cell_);
    int z0 = static_cast<int>((std::min({t.a.z, t.b.z, t.c.z}) - minZ_) / cell_);
    int z1 = static_cast<int>((std::max({t.a.z, t.b.z, t.c.z}) - minZ_) / cell_);
    // A triangle is listed in each cell its bounding box touches, so a lookup has to read just one
    // cell.
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) grid_[static_cast<size_t>(z) * cols_ + x].push_back(static_cast<int>(i));
    }
  }
}

std::vector<float> SurfaceQuery::HeightsAt(float x, float z) const {
  std::vector<float> out;
  if (grid_.empty()) return out;
  // Floor before the cast: plain truncation would turn -0.3 into 0 and let a point outside the
  // grid into the first column.
  int cx = static_cast<int>(std::floor((x - minX_) / cell_));
  int cz = static_cast<int>(std::floor((z - minZ_) / cell_));
  if (cx < 0 || cz < 0 || cx >= cols_ || cz >= rows_) return out;
  for (int i : grid_[static_cast<size_t>(cz) * cols_ + cx]) {
    const Tri& t = tris_[i];
    // Barycentric coordinates in the horizontal plane.
    float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
    if (std::fabs(d) < 1e-9f) continue;
    // u, v and w are the weights of a, b and c, and sum to 1. Weights of 0.5, 0.25 and 0.25 on
    // heights 2, 4 and 6 give 3.5.
    float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
    float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
    float w = 1 - u - v;
    // The slack keeps points on a shared edge from slipping between two triangles. Both may then
    // match, so a height can appear twice.
    constexpr float kEdge = -1e-4f;
    if (u < kEdge || v < kEdge || w < kEdge) continue;
    out.push_back(u * t.a.y + v * t.b.y + w * t.c.y);
  }
  std::sort(out.begin(), out.end(), std::greater<float>());
  return out;
}

// With surfaces at 12 and 5 and Y at 5.5, the limit is 6.5, so 5 is chosen. RESULT is left
// untouched when nothing qualifies.
bool SurfaceQuery::HeightNear(float x, float z, float y, float& result) const {
  bool found = false;
  for (float h : HeightsAt(x, z)) {
    if (h <= y + 1.0f && (!found || h > result)) {
      result = h;
      found = true;
    }
  }
  return found;
}

}  // namespace dm::content
