// Builds Bullet shapes from the engine's shape descriptions. Private to the physics folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"

namespace dm {

// The shape of DESC with SCALE applied, without its centre offset (the caller places it).
// MOVING asks for a shape that can move with a body: a triangle mesh becomes its hull.
// Null (with a warning naming OBJECTNAME) when the description cannot make a shape.
std::unique_ptr<ShapeHolder> BuildShape(const ShapeDesc& desc, const Vector3& scale, bool moving,
                                        const std::string& objectName);

// Bullet's view of VERTICES and INDICES (three per triangle) as one indexed part. It points
// into the two arrays, so they must outlive whatever the part is handed to.
btIndexedMesh IndexedPart(const std::vector<btVector3>& vertices, const std::vector<int>& indices);

// Static triangle-mesh shapes by mesh and scale. A track's meshes outlive its scene, so a race
// started again (or a second collider on the same mesh) takes the tree built the first time:
// building it is the dearest part of a track's start. Other shapes are built each time.
class MeshShapeCache {
 public:
  std::shared_ptr<ShapeHolder> Shape(const ShapeDesc& desc, const Vector3& scale, bool moving,
                                     const std::string& objectName);
  // Shapes kept (for tests).
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const CollisionMesh> mesh;
    Vector3 scale{1};
    std::shared_ptr<ShapeHolder> shape;
  };
  std::vector<Entry> entries_;
};

}  // namespace dm
