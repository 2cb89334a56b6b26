// Heights of a static triangle mesh over a grid of square cells (in the mesh's own frame), so
// that a ray that passes above or below everything in the cells it crosses skips Bullet's walk
// of the mesh's tree. A track's meshes each span the whole track, so every ray on it is handed
// every one of them, and most sensor rays run level above the road. Bodies far from every
// triangle skip their contact test the same way. Private to the physics folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace dm {

class MeshRayGrid {
 public:
  // The grid of the triangles INDICES (three a triangle) into VERTICES; null for no triangles.
  static std::unique_ptr<MeshRayGrid> Build(const std::vector<btVector3>& vertices, const std::vector<int>& indices);

  // False only when no triangle can lie on the segment A-B (mesh frame): then Bullet's test
  // would find nothing either. A long segment over many cells is always true.
  bool MayHit(const btVector3& a, const btVector3& b) const;
  // False only when no triangle's box meets the box LO-HI (mesh frame), so that Bullet's walk
  // of the mesh for a body inside it would take no triangle. A box over many cells is true.
  bool MayTouch(const btVector3& lo, const btVector3& hi) const;

 private:
  struct Heights {
    float low, high;  // low > high: no triangle over the cell
  };
  // The cells under an area of the XZ plane, clamped to the grid.
  struct Cells {
    enum class Kind { None, Some, TooMany } kind;  // beside the mesh / these / too many, or not numbers
    int ia = 0, ib = 0, ja = 0, jb = 0;
  };
  Cells CellsUnder(float lox, float hix, float loz, float hiz, float lowY, float highY, int maxCells) const;
  float cell_ = 0;
  float x0_ = 0, z0_ = 0;
  int nx_ = 0, nz_ = 0;
  std::vector<Heights> heights_;  // row by row along z
};

}  // namespace dm
