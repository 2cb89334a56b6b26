// RayNeighbourhood: rays cast close together at one moment, as a driver's sensor sweep. The
// broadphase is walked once for the box they lie in, and each ray is then tested only against
// what that walk found, in the order a lone ray meets it: every answer is Physics::Raycast's,
// to the bit, for a fraction of the walking. It holds what the world was when it was made, so
// it lives for one sweep, with nothing moved, added or removed in between.
#pragma once

#include <limits>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/physics.h"

struct btDbvtNode;

namespace dm {

class PhysicsWorld;

class RayNeighbourhood {
 public:
  // Rays that stay within LO-HI are tested against what the walk found there; any other ray
  // (or every ray, when the box is not a finite one) is cast alone.
  RayNeighbourhood(const Vector3& lo, const Vector3& hi);

  // As Physics::Raycast.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               int layerMask = Physics::kDefaultRaycastLayers);

 private:
  PhysicsWorld* world_ = nullptr;
  Vector3 lo_{0}, hi_{0};
  bool walked_ = false;
  std::vector<const btDbvtNode*> leaves_;
};

}  // namespace dm
