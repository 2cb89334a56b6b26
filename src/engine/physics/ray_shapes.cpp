// Ray tests: boxes by the slab test, static meshes past their height grid first, every other
// shape through Bullet's own test.
#include "engine/physics/ray_shapes.h"

#include "engine/physics/mesh_ray_grid.h"

#include <algorithm>
#include <cmath>

namespace dm {
namespace {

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

// The segment against the box of half extents HALF at POSE: the face it enters by, if that
// is nearer than CLOSEST and passes FILTER.
bool RayTestBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
                btScalar closest, const RayFaceFilter& filter, ShapeRayHit& hit) {
  // In the box's frame the box is where every coordinate lies within its half extent: the
  // segment enters when the last of the three slabs takes it in, and leaves with the first out.
  const btVector3 a = pose.invXform(from), d = (to - from) * pose.getBasis();
  btScalar enter = -BT_LARGE_FLOAT, leave = closest;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      // Parallel to this pair of faces: between them all along, or never.
      if (std::fabs(a[i]) > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      face = i;
    }
    if (t1 < leave) leave = t1;
    if (enter > leave) return false;
  }
  // Entered before the start: the segment starts inside, where it finds nothing.
  if (face < 0 || enter < 0 || !(enter < closest)) return false;
  btVector3 local(0, 0, 0);
  local[face] = d[face] > 0 ? -1 : 1;
  const btVector3 normal = pose.getBasis() * local;
  if (filter.minUpDot >= -1 && normal.dot(filter.up) < filter.minUpDot) return false;
  hit.fraction = enter;
  hit.point = from.lerp(to, enter);
  hit.normal = normal;
  hit.child = -1;
  return true;
}

// One shape at POSE.
bool ShapeTest(btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
               const btVector3& to, btScalar closest, const RayFaceFilter& filter, ShapeRayHit& hit) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return RayTestBox(pose, HalfExtents(shape), from, to, closest, filter, hit);
  if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    const auto* grid = static_cast<const MeshRayGrid*>(shape->getUserPointer());
    if (grid && !grid->MayHit(pose.invXform(from), pose.invXform(from.lerp(to, closest)))) return false;
  }
  return BulletTest(object, shape, pose, from, to, closest, filter, hit);
}

}  // namespace

bool RayTestObject(btCollisionObject* object, const btVector3& from, const btVector3& to, btScalar closest,
                   const RayFaceFilter& filter, ShapeRayHit& hit) {
  const btCollisionShape* shape = object->getCollisionShape();
  const btTransform& pose = object->getWorldTransform();
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return ShapeTest(object, shape, pose, from, to, closest, filter, hit);
  // A compound's children in order, each against the nearest hit so far.
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  bool found = false;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btTransform childPose = pose * compound->getChildTransform(i);
    if (!ShapeTest(object, compound->getChildShape(i), childPose, from, to, closest, filter, hit)) continue;
    hit.child = i;
    closest = hit.fraction;
    found = true;
  }
  return found;
}

}  // namespace dm
