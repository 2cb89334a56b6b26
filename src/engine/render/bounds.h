// Bounds: an axis-aligned box by centre and half-size, for meshes and culling.
#pragma once

#include "engine/math/vector.h"

namespace dm {

struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};  // half the size on each axis

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void Encapsulate(const Vector3& p);
  // The box around this one after MATRIX (a box again, so a little larger when turned).
  Bounds Transformed(const Matrix4& matrix) const;
  static Bounds FromMinMax(const Vector3& min, const Vector3& max);
};

}  // namespace dm
