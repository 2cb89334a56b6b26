// The height grid of a static mesh and the test of a segment against it.
#include "engine/physics/mesh_ray_grid.h"

#include <algorithm>
#include <cmath>

namespace dm {
namespace {

constexpr float kCell = 4;            // m: fine enough that a level ray passes the tall things beside the road
constexpr int kMaxSide = 128;         // cells along a side at most: a larger mesh gets larger cells
constexpr int kMaxCellsPerRay = 256;  // a ray whose box covers more cells than this goes straight to Bullet
constexpr int kMaxCellsPerBox = 64;   // and so does a body's box over more cells than this
// Room for rounding in the mesh's frame and for Bullet's edge tolerance, which takes hits a
// hair outside a triangle.
constexpr float kSlack = 0.05f;

// The part [t0, t1] of the segment from A (along D) with LO <= A + t D <= HI on one axis.
bool ClipAxis(float a, float d, float lo, float hi, float& t0, float& t1) {
  if (std::fabs(d) < 1e-12f) return a >= lo && a <= hi;
  float s0 = (lo - a) / d, s1 = (hi - a) / d;
  if (s0 > s1) std::swap(s0, s1);
  t0 = std::max(t0, s0);
  t1 = std::min(t1, s1);
  return t0 <= t1;
}

// floor(V) as a cell number, for V well inside int's range (the callers have made sure):
// libm's floorf is a call on this target.
int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

}  // namespace

std::unique_ptr<MeshRayGrid> MeshRayGrid::Build(const std::vector<btVector3>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || indices.size() < 3) return nullptr;
  btVector3 lo = vertices.front(), hi = vertices.front();
  for (const btVector3& v : vertices) {
    lo.setMin(v);
    hi.setMax(v);
  }
  // Vertices off at infinity (or not numbers) would make no grid worth having: Bullet alone.
  if (!std::isfinite(lo.x() + lo.y() + lo.z() + hi.x() + hi.y() + hi.z())) return nullptr;
  auto grid = std::unique_ptr<MeshRayGrid>(new MeshRayGrid());
  const float side = std::max(hi.x() - lo.x(), hi.z() - lo.z());
  grid->cell_ = std::max(kCell, side / kMaxSide);
  grid->x0_ = lo.x();
  grid->z0_ = lo.z();
  grid->nx_ = std::max(1, static_cast<int>(std::ceil((hi.x() - lo.x()) / grid->cell_)));
  grid->nz_ = std::max(1, static_cast<int>(std::ceil((hi.z() - lo.z()) / grid->cell_)));
  grid->heights_.assign(static_cast<size_t>(grid->nx_) * grid->nz_, Heights{1, -1});
  auto column = [&grid](float x) { return std::clamp(static_cast<int>((x - grid->x0_) / grid->cell_), 0, grid->nx_ - 1); };
  auto row = [&grid](float z) { return std::clamp(static_cast<int>((z - grid->z0_) / grid->cell_), 0, grid->nz_ - 1); };
  // Each triangle raises and lowers every cell its box covers by its own height range.
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    btVector3 tlo = vertices[indices[k]], thi = tlo;
    for (int m = 1; m < 3; ++m) {
      tlo.setMin(vertices[indices[k + m]]);
      thi.setMax(vertices[indices[k + m]]);
    }
    for (int j = row(tlo.z()); j <= row(thi.z()); ++j) {
      for (int i = column(tlo.x()); i <= column(thi.x()); ++i) {
        Heights& h = grid->heights_[static_cast<size_t>(j) * grid->nx_ + i];
        if (h.low > h.high) {
          h = {tlo.y(), thi.y()};
        } else {
          h.low = std::min(h.low, static_cast<float>(tlo.y()));
          h.high = std::max(h.high, static_cast<float>(thi.y()));
        }
      }
    }
  }
  return grid;
}

MeshRayGrid::Cells MeshRayGrid::CellsUnder(float lox, float hix, float loz, float hiz, float lowY, float highY,
                                            int maxCells) const {
  // An area that is not numbers, or too far off for cell numbers, is left to Bullet.
  constexpr float kFar = 1e7f;
  if (!(std::fabs(lox) + std::fabs(hix) + std::fabs(loz) + std::fabs(hiz) + std::fabs(lowY) + std::fabs(highY) < kFar)) {
    return {Cells::Kind::TooMany};
  }
  const int i0 = FloorToInt((lox - x0_) / cell_), i1 = FloorToInt((hix - x0_) / cell_);
  const int j0 = FloorToInt((loz - z0_) / cell_), j1 = FloorToInt((hiz - z0_) / cell_);
  if (i1 < 0 || j1 < 0 || i0 >= nx_ || j0 >= nz_) return {Cells::Kind::None};  // beside the whole mesh
  Cells cells{Cells::Kind::Some, std::max(i0, 0), std::min(i1, nx_ - 1), std::max(j0, 0), std::min(j1, nz_ - 1)};
  if ((cells.ib - cells.ia + 1) * (cells.jb - cells.ja + 1) > maxCells) cells.kind = Cells::Kind::TooMany;
  return cells;
}

bool MeshRayGrid::MayHit(const btVector3& a, const btVector3& b) const {
  const btVector3 d = b - a;
  const float lox = std::min(a.x(), b.x()) - kSlack, hix = std::max(a.x(), b.x()) + kSlack;
  const float loz = std::min(a.z(), b.z()) - kSlack, hiz = std::max(a.z(), b.z()) + kSlack;
  const Cells cells = CellsUnder(lox, hix, loz, hiz, a.y(), b.y(), kMaxCellsPerRay);
  if (cells.kind != Cells::Kind::Some) return cells.kind == Cells::Kind::TooMany;
  // A cell whose heights the whole segment passes above or below is passed by before any
  // clipping; the room covers the rounding of the heights worked out along the segment below.
  const float room = kSlack + 1e-4f + 1e-6f * (std::fabs(a.y()) + std::fabs(d.y()));
  const float segmentLow = std::min(a.y(), b.y()) - room, segmentHigh = std::max(a.y(), b.y()) + room;
  for (int j = cells.ja; j <= cells.jb; ++j) {
    // The part of the segment over this row of cells, and below over each cell of it (grown
    // by the slack on every side; the edge cells reach out without end, so nothing just off
    // the mesh's edge is missed).
    const float cz0 = j == 0 ? -BT_LARGE_FLOAT : z0_ + j * cell_ - kSlack;
    const float cz1 = j == nz_ - 1 ? BT_LARGE_FLOAT : z0_ + (j + 1) * cell_ + kSlack;
    float r0 = 0, r1 = 1;
    if (!ClipAxis(a.z(), d.z(), cz0, cz1, r0, r1)) continue;
    for (int i = cells.ia; i <= cells.ib; ++i) {
      const Heights& h = heights_[static_cast<size_t>(j) * nx_ + i];
      if (h.low > h.high || h.low > segmentHigh || h.high < segmentLow) continue;
      const float cx0 = i == 0 ? -BT_LARGE_FLOAT : x0_ + i * cell_ - kSlack;
      const float cx1 = i == nx_ - 1 ? BT_LARGE_FLOAT : x0_ + (i + 1) * cell_ + kSlack;
      float t0 = 0, t1 = 1;
      if (!ClipAxis(a.x(), d.x(), cx0, cx1, t0, t1)) continue;
      t0 = std::max(t0, r0);
      t1 = std::min(t1, r1);
      if (t0 > t1) continue;
      const float y0 = a.y() + d.y() * t0, y1 = a.y() + d.y() * t1;
      if (std::max(y0, y1) >= h.low - kSlack && std::min(y0, y1) <= h.high + kSlack) return true;
    }
  }
  return false;
}

bool MeshRayGrid::MayTouch(const btVector3& lo, const btVector3& hi) const {
  const float lox = lo.x() - kSlack, hix = hi.x() + kSlack, loz = lo.z() - kSlack, hiz = hi.z() + kSlack;
  // A triangle's box covers every cell from the one holding its low corner to the one holding
  // its high corner, and the cells are numbered the same way here, so a triangle that meets
  // the box shares a cell with it.
  const Cells cells = CellsUnder(lox, hix, loz, hiz, lo.y(), hi.y(), kMaxCellsPerBox);
  if (cells.kind != Cells::Kind::Some) return cells.kind == Cells::Kind::TooMany;
  for (int j = cells.ja; j <= cells.jb; ++j) {
    for (int i = cells.ia; i <= cells.ib; ++i) {
      const Heights& h = heights_[static_cast<size_t>(j) * nx_ + i];
      if (h.low > h.high) continue;
      if (h.low <= hi.y() + kSlack && h.high >= lo.y() - kSlack) return true;
    }
  }
  return false;
}

}  // namespace dm
