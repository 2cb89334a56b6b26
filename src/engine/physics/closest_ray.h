// The nearest hit along one ray, shared by the lone ray cast and the ray neighbourhood so that
// both test the same objects the same way. Private to the physics folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/math/vector.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/ray_shapes.h"

namespace dm {

// The segment a ray cast covers: false for a ray of no direction or no length.
inline bool RaySegment(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
                       btVector3& to, float& dist) {
  const float len = glm::length(direction);
  if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
  dist = std::min(maxDistance, Physics::kMaxRayDistance);
  from = ToBt(origin);
  to = ToBt(origin + direction * (dist / len));
  return true;
}

// Closest hit along one ray, as Bullet's world test finds it: the broadphase hands over the
// objects whose boxes the ray crosses, in the same order, and each is tested on its own;
// triggers, layers outside the mask and shapeless bodies are passed by.
struct ClosestRay : btBroadphaseRayCallback {
  ClosestRay(const btVector3& from, const btVector3& to, unsigned mask) : from(from), to(to), mask(mask) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  // Whether a ray with layer MASK tests the object TAG stands for.
  static bool Tests(const ObjectTag* tag, unsigned mask) {
    return tag && tag->hasShape && tag->kind != ObjectTag::Kind::Trigger && ((mask >> tag->layer) & 1u);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (best.fraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const ObjectTag* tag = object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
    if (!Tests(tag, mask)) return true;
    ShapeRayHit h;
    if (!RayTestObject(object, from, to, best.fraction, RayFaceFilter{}, h)) return true;
    best = h;
    hitObject = object;
    return true;
  }
  btVector3 from, to;
  unsigned mask;
  ShapeRayHit best;
  btCollisionObject* hitObject = nullptr;
};


}  // namespace dm
