// The world's objects a ray can hit (all but triggers), listed apart from Bullet's broadphase
// tree: a ray need not walk the tree's many triggers, and it tests the objects nearest first,
// stopping once the next box lies beyond the nearest hit. Each object's broadphase leaf box is
// tested exactly as Bullet's walk tests it, so a ray meets the same objects; only the order
// differs, and that matters only when two objects are met at the very same fraction, which is
// reported so the caller can ask Bullet's walk. Private to the physics folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/ray_shapes.h"

namespace dm {

class RayTargets {
 public:
  enum class Answer { Hit, Miss, Tie };

  // An object joined or left the world: the list is made again before the next ray.
  void Changed() { stale_ = true; }

  // The nearest hit along RAY (from FROM, its direction, inverse and length as Bullet's walk
  // takes them) among objects on the layers in MASK. Tie: two objects are met at the same
  // fraction, and which one Bullet's walk would report depends on the order of its tree.
  Answer Closest(const btCollisionWorld& world, const btBroadphaseRayCallback& ray, const btVector3& from,
                 const btVector3& to, unsigned mask, ShapeRayHit& best, btCollisionObject*& hitObject);

 private:
  struct Target {
    btCollisionObject* object;
    const btCollisionShape* shape;  // as listed: another one means the list is out of date
    // Its hits are never outside its box (boxes, triangle meshes and compounds of boxes are
    // tested exactly), so it can be passed over once its box starts beyond the nearest hit.
    bool hitsInsideBox;
  };
  struct Candidate {
    btScalar enter;  // m along the ray where it enters the object's leaf box
    const Target* target;
  };
  void List(const btCollisionWorld& world);
  std::vector<Target> targets_;       // the world's objects that are not triggers
  std::vector<Candidate> candidates_;  // scratch of one ray
  bool stale_ = true;
};

}  // namespace dm
