// Trigger pairs made of boxes, settled during Bullet's dispatch by the separating-axis test
// alone: a trigger only asks whether it overlaps, and Bullet's box contact points (clipped
// faces, kept manifolds) cost many times more. Private to the physics folder.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/mesh_pair_filter.h"

namespace dm {

struct ColliderState;

// Whether two boxes (half extents with margin, at their world poses) overlap, decided with
// the same sums, in the same order, as Bullet's box-box test decides it.
bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);

// A trigger collider and a collider inside it, as the last dispatch found them.
struct TriggerOverlap {
  ColliderState* trigger;
  ColliderState* other;
};

// Bullet's dispatcher, except that a pair of a box trigger and a box (or a body whose parts
// are all boxes) is tested here, part by part, and that a pair of a body and a static mesh
// Bullet's test would leave as it is gets skipped; every other pair goes to Bullet as before.
class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  explicit TriggerDispatcher(btCollisionConfiguration* config);

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
  // Found by the last dispatch, in the order the pairs were walked.
  const std::vector<TriggerOverlap>& triggerOverlaps() const { return overlaps_; }
  // C's object leaves Bullet: its overlaps go, as Bullet's contact points would. A step too
  // short to dispatch keeps the rest, as it keeps Bullet's points.
  void ForgetTriggerOverlaps(const ColliderState* c);
  // Body and mesh pairs the last dispatch skipped.
  int idleMeshPairs() const { return idleMeshPairs_; }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  // Tests TRIGGER against OTHER when both are made of boxes; false hands the pair to Bullet.
  bool TestBoxes(const btCollisionObject* trigger, const btCollisionObject* other);

  std::vector<TriggerOverlap> overlaps_;
  DispatchBoxes boxes_;
  MeshPairFilter meshPairs_;
  int idleMeshPairs_ = 0;
};

}  // namespace dm
