// Physics: scene queries and world settings. The world itself steps once per fixed step,
// after every FixedUpdate, and delivers trigger and collision notices right after.
#pragma once

#include <limits>

#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"

namespace dm {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;                // from the ray origin (m)
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;    // the collider's body, if any
  Transform* transform = nullptr;    // the body's transform, or the collider's without a body
};

class Physics {
 public:
  // Every layer but "Ignore Raycast". Sensors that must not see ghosts leave out
  // "IgnoreCollision" too: kDefaultRaycastLayers & ~(1 << LayerMask::kIgnoreCollision).
  static constexpr int kDefaultRaycastLayers = ~(1 << LayerMask::kIgnoreRaycast);
  static constexpr float kMaxRayDistance = 100000.0f;  // longer rays are cut to this (m)

  // Nearest non-trigger collider on a layer in LAYERMASK along the ray; DIRECTION need
  // not be unit length.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kDefaultRaycastLayers);

  // Gravity of every world from now on (m/s²); default (0, -9.81, 0).
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);

  // Collision matrix between layers. By default every pair collides, except that
  // "IgnoreCollision" collides with "Track" only.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Layers that LAYER collides with, as a mask.
  static int CollisionMask(int layer);
  // Back to the default matrix and gravity (tests).
  static void ResetSettings();

  // Brings colliders and bodies moved through their transforms into the world now
  // (the step does this by itself; queries between steps may need it).
  static void SyncTransforms();
};

}  // namespace dm
