// SphereCollider: a sphere around a centre in its object's frame.
#pragma once

#include "engine/physics/collider.h"

namespace dm {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vector3& center = Vector3(0)) : center_(center), radius_(radius) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  ShapeDesc Shape() const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace dm
