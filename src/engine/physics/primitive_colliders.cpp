// Shape descriptions and setters of the box, sphere, capsule and mesh colliders.
#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace dm {

// Stores the settings of four collider kinds and hands them out as a ShapeDesc. Each setter writes
// its field before calling ShapeChanged, so whatever that call sets off already finds the new
// value. Shape fills in the kind and the fields that kind uses; sizes go out unscaled and
// unchecked, since BuildShape applies scale, absolute values and minimum extents.
void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}

ShapeDesc BoxCollider::Shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

ShapeDesc SphereCollider::Shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // 0, 1 and 2 pick x, y and z in BuildShape; -1 is stored as 0 and 5 as 2.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ShapeDesc CapsuleCollider::Shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

ShapeDesc MeshCollider::Shape() const {
  ShapeDesc d;
  // The choice is not final: BuildShape also makes a hull from a TriangleMesh when the shape has
  // to move.
  d.kind = convex_ ? ShapeDesc::Kind::ConvexHull : ShapeDesc::Kind::TriangleMesh;
  d.mesh = mesh_;
  return d;
}

}  // namespace dm
