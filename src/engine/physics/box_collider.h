// BoxCollider: an axis-aligned box in its object's frame.
#pragma once

#include "engine/physics/collider.h"

namespace dm {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3(0)) : center_(center), size_(size) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  const Vector3& size() const { return size_; }  // full extents (m)
  void SetSize(const Vector3& s);
  ShapeDesc Shape() const override;

 private:
  Vector3 center_{0};
  Vector3 size_{1};
};

}  // namespace dm
