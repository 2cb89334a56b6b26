// RayNeighbourhood: rays cast close together at one moment, as a driver's sensor sweep. The
// broadphase is walked once for the box they lie in, and each ray is then tested only against
// what that walk found, in the order a lone ray meets it: every answer is Physics::Raycast's,
// to the bit, for a fraction of the walking. It holds what the world was when it was made, so
// it lives for one sweep, with nothing moved, added or removed in between.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/physics.h"

struct btDbvtNode;

namespace dm {

class PhysicsWorld;
class Transform;

class RayNeighbourhood {
 public:
  // Rays that stay within LO-HI are tested against what the walk found there; any other ray
  // (or every ray, when the box is not a finite one) is cast alone.
  RayNeighbourhood(const Vector3& lo, const Vector3& hi);

  // As Physics::Raycast.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               int layerMask = Physics::kDefaultRaycastLayers);

  // Marks what the walk found that PICK chooses, given the transform a hit on it reports (its
  // body's, or its own when it has none). Triggers, which no ray hits, are not offered.
  void Mark(const std::function<bool(Transform*)>& pick);
  // False when the ray lies in the box and crosses the broadphase box of nothing marked that
  // it could hit: no cast of it can then hit a marked thing. True otherwise.
  bool MayHitMarked(const Vector3& origin, const Vector3& direction, float maxDistance,
                    int layerMask = Physics::kDefaultRaycastLayers) const;
  // Whether the broadphase box of anything the walk found, triggers included, that PICK
  // chooses (given its body's transform, or its own) touches LO-HI. True when LO-HI is not
  // within the box walked.
  bool AnyTouching(const Vector3& lo, const Vector3& hi, const std::function<bool(Transform*)>& pick) const;

 private:
  // Whether the ray lies in the box, and its segment when it does.
  bool Inside(const Vector3& origin, const Vector3& direction, float maxDistance) const;

  PhysicsWorld* world_ = nullptr;
  Vector3 lo_{0}, hi_{0};
  bool walked_ = false;
  std::vector<const btDbvtNode*> leaves_;
  std::vector<const btDbvtNode*> marked_;  // the leaves marked, in the walk's order
};

}  // namespace dm
