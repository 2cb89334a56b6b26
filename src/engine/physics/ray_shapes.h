// Ray tests against one collision object. Boxes (alone or as a body's compound children) are
// tested exactly, by the slab test: Bullet's general convex cast there costs ten times as much,
// stops up to a centimetre short of the face, and now and then reports a hit on a box the ray
// passes well clear of. A ray that starts inside a box finds nothing in it, as with Bullet:
// sensor rays start inside their own truck. A static mesh's height grid (its shape's user
// pointer) turns away rays that pass above or below all of it. Other shapes take Bullet's own
// test. Private to the physics folder.
#pragma once

#include <btBulletCollisionCommon.h>

namespace dm {

struct ShapeRayHit {
  btScalar fraction = 1;      // along FROM-TO: 0 = from, 1 = to
  btVector3 point{0, 0, 0};   // world, as Bullet interpolates it
  btVector3 normal{0, 0, 0};  // world; not always of unit length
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

}  // namespace dm
