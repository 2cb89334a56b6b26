// Collider: the base of every collision shape on a scene object. A collider joins the body
// of the nearest Rigidbody on its object or above; without one it is static and follows its
// transform. Trigger colliders report overlaps instead of pushing back.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_material.h"

namespace dm {

class Rigidbody;
struct ColliderState;

// Triangle data of a mesh collider, shared between colliders that use the same mesh.
struct CollisionMesh {
  std::vector<Vector3> vertices;  // in the collider object's own frame (m)
  std::vector<int> triangles;     // three vertex indices per triangle
};

// The shape a collider asks the physics backend for, in the collider object's frame.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };
  Kind kind = Kind::Box;
  Vector3 center{0};
  Vector3 size{1};     // box: full extents (m)
  float radius = 0.5f;  // sphere, capsule (m)
  float height = 2;     // capsule: end to end, caps included (m)
  int direction = 1;    // capsule axis: 0 = x, 1 = y, 2 = z
  std::shared_ptr<const CollisionMesh> mesh;  // convex hull, triangle mesh
};

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Optional surface; null means the default friction and no marked surface.
  const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material);
  // Alias of sharedMaterial: our materials are always shared.
  const std::shared_ptr<PhysicsMaterial>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<PhysicsMaterial> material) { SetSharedMaterial(std::move(material)); }

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  // The shape in the collider object's frame; the physics backend builds from it.
  virtual ShapeDesc Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Backend state; not for game code.
  ColliderState* state() const { return state_.get(); }

 protected:
  // Derived setters call this so the backend rebuilds the shape before the next step.
  void ShapeChanged();

 private:
  bool isTrigger_ = false;
  std::shared_ptr<PhysicsMaterial> material_;
  std::unique_ptr<ColliderState> state_;
};

}  // namespace dm
