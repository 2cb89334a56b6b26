// Ray tests through Bullet's own test, with the boxes a ray starts in turned away first.
#include "engine/physics/ray_shapes.h"

#include <cmath>

namespace dm {
namespace {

// How far inside a box a ray must start to be turned away: well beyond rounding.
constexpr btScalar kInside = 0.001f;

// Bullet's closest-hit callback with the face filter, keeping the child or triangle index.
struct FilteredClosest : btCollisionWorld::ClosestRayResultCallback {
  FilteredClosest(const btVector3& from, const btVector3& to, btScalar closest, const RayFaceFilter& filter)
      : ClosestRayResultCallback(from, to), filter(filter) {
    m_closestHitFraction = closest;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (filter.minUpDot >= -1 && (n.length2() <= 0 || n.normalized().dot(filter.up) < filter.minUpDot)) {
      return m_closestHitFraction;
    }
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  RayFaceFilter filter;
  int child = -1;
};

// Bullet's test of one shape (a whole object's, or one compound child's at POSE).
bool BulletTest(btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
                const btVector3& from, const btVector3& to, btScalar closest, const RayFaceFilter& filter,
                ShapeRayHit& hit) {
  FilteredClosest cb(from, to, closest, filter);
  const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
  btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, pose, cb);
  if (!cb.hasHit() || !(cb.m_closestHitFraction < closest)) return false;
  hit.fraction = cb.m_closestHitFraction;
  hit.point = cb.m_hitPointWorld;
  hit.normal = cb.m_hitNormalWorld;
  hit.child = cb.child;
  return true;
}

btVector3 HalfExtents(const btCollisionShape* box) {
  return static_cast<const btBoxShape*>(box)->getHalfExtentsWithMargin();
}

}  // namespace

bool RayStartsInBox(const btTransform& pose, const btVector3& half, const btVector3& from) {
  const btVector3 a = pose.invXform(from);
  return std::fabs(a.x()) < half.x() - kInside && std::fabs(a.y()) < half.y() - kInside &&
         std::fabs(a.z()) < half.z() - kInside;
}

bool RayTestObject(btCollisionObject* object, const btVector3& from, const btVector3& to, btScalar closest,
                   const RayFaceFilter& filter, ShapeRayHit& hit) {
  const btCollisionShape* shape = object->getCollisionShape();
  const btTransform& pose = object->getWorldTransform();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && RayStartsInBox(pose, HalfExtents(shape), from)) return false;
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return BulletTest(object, shape, pose, from, to, closest, filter, hit);
  // Bullet walks a compound's children in order, each against the nearest hit so far; the
  // boxes the ray starts in are passed by.
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  bool found = false;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btCollisionShape* child = compound->getChildShape(i);
    const btTransform childPose = pose * compound->getChildTransform(i);
    if (child->getShapeType() == BOX_SHAPE_PROXYTYPE && RayStartsInBox(childPose, HalfExtents(child), from)) continue;
    if (!BulletTest(object, child, childPose, from, to, closest, filter, hit)) continue;
    hit.child = i;
    closest = hit.fraction;
    found = true;
  }
  return found;
}

}  // namespace dm
