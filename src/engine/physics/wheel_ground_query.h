// WheelGroundQuery: the ground under one body's wheels. One broadphase query for the box
// around all of the body's wheel rays, then each ray against the shapes it found; triangle
// meshes hand over their triangles in that box once, not once per ray. Private to the folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/math/vector.h"

namespace dm {

struct BodyState;
struct ColliderState;
struct ObjectTag;

class WheelGroundQuery {
 public:
  struct Ray {
    Vector3 from{0}, to{0};
    unsigned mask = ~0u;      // layers the wheel stands on
    float minUpDot = -1;      // cosine of the steepest ground the wheel accepts
  };
  struct Hit {
    bool found = false;
    const ObjectTag* tag = nullptr;
    ColliderState* collider = nullptr;
    float fraction = 1;  // along the ray, 0 = from, 1 = to
    Vector3 point{0}, normal{0};
  };

  // Casts RAYS for the wheels of SKIP (whose own shapes are never ground); UP is the world's
  // up, against which the slope is measured. Skips triggers and layers outside each ray's mask.
  // HITS gets one entry per ray.
  void Cast(btBroadphaseInterface& broadphase, const BodyState* skip, const std::vector<Ray>& rays,
            const Vector3& up, std::vector<Hit>& hits);

 private:
  struct Triangle {
    btVector3 v0, v1, v2;
    btVector3 normal;  // (v1 - v0) x (v2 - v0), not unit length
    btVector3 lo, hi;  // bounds
  };
  void CastAgainstMesh(btCollisionObject* object, const std::vector<Ray>& rays, const Vector3& up,
                       std::vector<Hit>& hits);
  void CastAgainstShape(btCollisionObject* object, const std::vector<Ray>& rays, const Vector3& up,
                        std::vector<Hit>& hits);

  // Scratch reused from step to step.
  std::vector<btCollisionObject*> candidates_;
  std::vector<Triangle> triangles_;
};

}  // namespace dm
