// CapsuleCollider: a capsule along one axis of its object's frame.
#pragma once

#include "engine/physics/collider.h"

namespace dm {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1) : radius_(radius), height_(height), direction_(direction) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }  // end to end, caps included (m)
  void SetHeight(float h);
  int direction() const { return direction_; }  // 0 = x, 1 = y, 2 = z
  void SetDirection(int axis);
  ShapeDesc Shape() const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace dm
