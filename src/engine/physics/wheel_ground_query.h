// WheelGroundQuery: the ground under one body's wheels. One broadphase query for the box
// around all of the body's wheel rays, then each ray against the shapes it found; triangle
// meshes hand over their triangles in that box once, not once per ray. Private to the folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include <unordered_map>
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

  // Drops the kept triangles of bodies that have cast no ray since the last call.
  void ForgetIdleBodies();

  // How far the box of kept triangles reaches beyond the rays that gathered them (m), and
  // further along the way the rays moved since the last cast, this many steps of it ahead:
  // a truck at racing speed stays inside for several steps, and the few more triangles it
  // holds cost less than walking the tree again (a 2-lap race of 8 measured with margins
  // of 1 to 3 m and 0 to 12 steps). A movement longer than kMostStep (m; a truck put back
  // on the road) looks ahead not at all.
  static constexpr btScalar kKeptMargin = 1;
  static constexpr btScalar kStepsAhead = 6;
  static constexpr btScalar kMostStep = 2;

 private:
  struct Triangle {
    btVector3 v0, v1, v2;
    btVector3 normal;  // (v1 - v0) x (v2 - v0), not unit length
    btVector3 lo, hi;  // bounds
    btScalar offset;   // v0 · normal: the plane is normal · p = offset
  };
  // A mesh's triangles in a box somewhat larger than a body's rays, kept from step to step:
  // while the rays stay inside the box, the same triangles serve again (in the order the
  // mesh's tree reported them, so ties go the same way) instead of a walk of the tree.
  struct KeptTriangles {
    const btCollisionObject* object = nullptr;
    int proxyId = -1;  // the broadphase's id for this stay of the object in the world
    btTransform pose;  // of the mesh when gathered
    btTransform toLocal;
    bool worldFrame = false;  // the mesh's frame is the world's
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // the box gathered, in the mesh's frame
    btVector3 lastRaysLo{0, 0, 0};       // the corner of the rays' box at the last cast
    bool hasLastRays = false;
    std::vector<Triangle> triangles;
    bool used = false;  // by the current cast
  };
  struct BodyMeshes {
    std::vector<KeptTriangles> meshes;
    bool active = false;  // cast since the last ForgetIdleBodies
  };
  // A ray's ends and box in some frame, and the box around all of them.
  struct FramedRays {
    struct End {
      btVector3 from, to, lo, hi;
    };
    std::vector<End> rays;
    btVector3 lo, hi;
    // Fills these from RAYS, taken into a frame by TOLOCAL (none: the world's).
    void Fill(const std::vector<Ray>& rays, const btTransform* toLocal);
  };
  void CastAgainstMesh(btCollisionObject* object, BodyMeshes& kept, const std::vector<Ray>& rays,
                       const Vector3& up, std::vector<Hit>& hits);
  void CastAgainstShape(btCollisionObject* object, const std::vector<Ray>& rays, const Vector3& up,
                        std::vector<Hit>& hits);
  // KEPT's entry for OBJECT, emptied when the object has left the world or moved since.
  static KeptTriangles& KeptFor(BodyMeshes& kept, const btCollisionObject* object);

  // Scratch reused from step to step.
  std::vector<btCollisionObject*> candidates_;
  FramedRays worldRays_;  // once per cast, for the meshes in the world's frame
  FramedRays localRays_;  // per mesh in a frame of its own
  std::unordered_map<const BodyState*, BodyMeshes> kept_;
};

}  // namespace dm
