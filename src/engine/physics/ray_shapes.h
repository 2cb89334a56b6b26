// Ray tests against one collision object, with Bullet's own answers. A box (alone or as a
// body's compound child) that the ray starts inside is passed by at once: Bullet's convex
// cast never leaves its starting point there and finds nothing, at twenty times the cost of
// asking. Sensor rays start inside their own truck. Private to the physics folder.
#pragma once

#include <btBulletCollisionCommon.h>

namespace dm {

struct ShapeRayHit {
  btScalar fraction = 1;      // along FROM-TO: 0 = from, 1 = to
  btVector3 point{0, 0, 0};   // world, as Bullet interpolates it
  btVector3 normal{0, 0, 0};  // world, as Bullet reports it (not normalised)
  int child = -1;             // compound child index, or a mesh's triangle index
};

// Which hits count: those whose world normal leans towards UP by at least MINUPDOT (the
// cosine of the steepest face taken). A face turned away is looked through.
struct RayFaceFilter {
  btVector3 up{0, 1, 0};
  btScalar minUpDot = -2;  // below -1: every face counts
};

// The segment FROM-TO against OBJECT: true, with HIT filled in, when it meets the object
// nearer than CLOSEST (a fraction).
bool RayTestObject(btCollisionObject* object, const btVector3& from, const btVector3& to, btScalar closest,
                   const RayFaceFilter& filter, ShapeRayHit& hit);

// Whether FROM lies inside the box of half extents HALF at POSE (not on or near its faces).
bool RayStartsInBox(const btTransform& pose, const btVector3& half, const btVector3& from);

}  // namespace dm
