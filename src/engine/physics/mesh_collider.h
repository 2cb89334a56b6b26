// MeshCollider: a triangle mesh for static ground and walls, or its convex hull.
#pragma once

#include "engine/physics/collider.h"

namespace dm {

// Non-convex meshes are for static or kinematic colliders; on a moving body the backend
// uses the convex hull instead and says so once in the log.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh, bool convex = false)
      : mesh_(std::move(mesh)), convex_(convex) {}
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  ShapeDesc Shape() const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace dm
