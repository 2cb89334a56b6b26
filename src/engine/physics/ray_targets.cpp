// The list of objects a ray can hit, and the nearest hit among them.
#include "engine/physics/ray_targets.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_state.h"

namespace dm {
namespace {

bool HitsInsideBox(const btCollisionShape* shape) {
  const int type = shape->getShapeType();
  if (type == BOX_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE) return true;
  if (type != COMPOUND_SHAPE_PROXYTYPE) return false;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const int child = compound->getChildShape(i)->getShapeType();
    if (child != BOX_SHAPE_PROXYTYPE && child != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
  }
  return true;
}

}  // namespace

void RayTargets::List(const btCollisionWorld& world) {
  targets_.clear();
  const btCollisionObjectArray& all = world.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) {
    btCollisionObject* o = all[i];
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag || tag->kind == ObjectTag::Kind::Trigger || !o->getBroadphaseHandle()) continue;
    targets_.push_back({o, o->getCollisionShape(), HitsInsideBox(o->getCollisionShape())});
  }
  stale_ = false;
}

RayTargets::Answer RayTargets::Closest(const btCollisionWorld& world, const btBroadphaseRayCallback& ray,
                                       const btVector3& from, const btVector3& to, unsigned mask, ShapeRayHit& best,
                                       btCollisionObject*& hitObject) {
  if (stale_) List(world);
  candidates_.clear();
  for (const Target& t : targets_) {
    if (t.object->getCollisionShape() != t.shape) {
      // Shapes are swapped only out of the world; should one be swapped in it, list again.
      stale_ = true;
      return Closest(world, ray, from, to, mask, best, hitObject);
    }
    const auto* tag = static_cast<const ObjectTag*>(t.object->getUserPointer());
    if (!tag->hasShape || !((mask >> tag->layer) & 1u)) continue;
    // The leaf's box, as Bullet's walk tests it (the tree's inner boxes hold their leaves', so
    // the walk reaches every leaf whose box the ray meets).
    const btDbvtVolume& box = static_cast<const btDbvtProxy*>(t.object->getBroadphaseHandle())->leaf->volume;
    const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
    btScalar enter = 1;
    if (!btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, enter, 0, ray.m_lambda_max)) continue;
    candidates_.push_back({std::max(enter, btScalar(0)), &t});
  }
  // Nearest box first. There are seldom more than a handful, so an insertion sort, which
  // also needs no buffer of its own.
  for (size_t i = 1; i < candidates_.size(); ++i) {
    const Candidate c = candidates_[i];
    size_t j = i;
    for (; j > 0 && c.enter < candidates_[j - 1].enter; --j) candidates_[j] = candidates_[j - 1];
    candidates_[j] = c;
  }

  // Rounding in the box test and in the shape tests, with room to spare.
  const btScalar slack = btScalar(0.01) + btScalar(1e-4) * ray.m_lambda_max +
                         btScalar(1e-5) * std::max({std::fabs(from.x()), std::fabs(from.y()), std::fabs(from.z())});
  hitObject = nullptr;
  bool tie = false;
  for (const Candidate& c : candidates_) {
    if (hitObject && c.target->hitsInsideBox && c.enter > best.fraction * ray.m_lambda_max + slack) continue;
    // Once something is hit, a hit at the same fraction is taken too, to tell a tie.
    const btScalar closest = hitObject ? std::nextafter(best.fraction, btScalar(2)) : btScalar(1);
    ShapeRayHit h;
    if (!RayTestObject(c.target->object, from, to, closest, RayFaceFilter{}, h)) continue;
    if (hitObject && !(h.fraction < best.fraction)) {
      tie = true;
      continue;
    }
    best = h;
    hitObject = c.target->object;
    tie = false;
  }
  if (tie) return Answer::Tie;
  return hitObject ? Answer::Hit : Answer::Miss;
}

}  // namespace dm
