// SurfaceQuery: heights of a set of meshes under a point, found through a grid of their
// triangles seen from above. Used to stand things on the road or the land and to check them.
#pragma once

#include <vector>

#include "content/track/mesh_data.h"

namespace dm::content {

class SurfaceQuery {
 public:
  explicit SurfaceQuery(std::vector<const MeshData*> meshes, float cell = 8);
  // Heights of every upward-facing triangle over (x, z), highest first.
  std::vector<float> HeightsAt(float x, float z) const;
  // The surface nearest below or just above Y (within 1 m above), if any.
  bool HeightNear(float x, float z, float y, float& out) const;

 private:
  struct Tri {
    Vector3 a, b, c;
  };
  std::vector<Tri> tris_;
  float cell_;
  float minX_ = 0, minZ_ = 0;
  int cols_ = 0, rows_ = 0;
  std::vector<std::vector<int>> grid_;
};

}  // namespace dm::content
