// Axis-aligned boxes.
#include "engine/render/bounds.h"

#include <algorithm>
#include <cmath>

namespace dm {

void Bounds::Encapsulate(const Vector3& p) {
  Vector3 lo = glm::min(min(), p);
  Vector3 hi = glm::max(max(), p);
  *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Matrix4& m) const {
  // Arvo's method: the new half-size is |M| times the old one.
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 e{0};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * extents[j];
  }
  return {c, e};
}

Bounds Bounds::FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

}  // namespace dm
