// Backend state behind the physics components: the Bullet objects each one owns and the
// bookkeeping the world keeps per collider, body and wheel. Private to the physics folder.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/handle_list.h"
#include "engine/physics/mesh_ray_grid.h"
#include "engine/physics/physics_material.h"

namespace dm {

class Collider;
class PhysicsWorld;
class Rigidbody;
class WheelCollider;
struct BodyState;
struct ColliderState;

// What a Bullet collision object stands for; stored in its user pointer.
struct ObjectTag {
  enum class Kind { Static, Trigger, Body };
  Kind kind = Kind::Static;
  int layer = 0;
  bool hasShape = true;             // false for a body without solid colliders
  bool kinematic = false;           // a kinematic body, or a trigger riding one
  bool boxKnown = false;            // a static collider's broadphase box, once worked out
  ColliderState* collider = nullptr;  // Static and Trigger
  BodyState* body = nullptr;          // Body, or the body a trigger rides on
  float friction = 0.6f;
  float restitution = 0;
  PhysicsMaterial::Combine frictionCombine = PhysicsMaterial::Combine::Average;
  PhysicsMaterial::Combine bounceCombine = PhysicsMaterial::Combine::Average;
};

// A Bullet shape with whatever it points into (mesh arrays, hull points).
struct ShapeHolder {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> inner;  // the child of a scaled or offset wrapper
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  std::unique_ptr<MeshRayGrid> rayGrid;  // a static mesh's, also its shape's user pointer
  float volume = 0;  // for the automatic centre of mass (m³)
};

struct ColliderState {
  Collider* owner = nullptr;
  PhysicsWorld* world = nullptr;  // set while registered
  PhysicsHandle handle;           // in the world's list while registered
  bool queued = false;            // waits for its attachment to be worked out
  BodyState* body = nullptr;      // the body whose compound holds this shape (solid colliders)
  BodyState* rider = nullptr;     // the body a trigger collider rides on
  int childIndex = -1;            // index in the body's compound
  std::shared_ptr<ShapeHolder> shape;  // a static mesh's may be shared (MeshShapeCache)
  std::unique_ptr<btCollisionObject> object;  // static and trigger colliders
  ObjectTag tag;
  bool shapeDirty = true;
  bool inWorld = false;
  unsigned transformVersion = ~0u;
  Vector3 builtScale{1};
  // Transform version at which attachedRigidbody last found no body above this collider.
  unsigned noBodyVersion = ~0u;
  // Pose of the collider object relative to its body's object (triggers riding a body).
  Vector3 localPosition{0};
  Quaternion localRotation{1, 0, 0, 0};
};

struct BodyState {
  Rigidbody* owner = nullptr;
  PhysicsWorld* world = nullptr;
  PhysicsHandle handle;
  bool queued = false;  // waits to be built
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  // What is attached to the body, so that its removal touches only these.
  std::vector<ColliderState*> solids;    // in the order they joined
  std::vector<ColliderState*> children;  // the solids with a shape: the compound's children
  std::vector<ColliderState*> riders;    // triggers riding on the body
  std::vector<WheelCollider*> wheels;
  ObjectTag tag;
  bool inWorld = false;
  bool rebuild = true;  // shape, mass or kinematic switch changed
  unsigned transformVersion = ~0u;
  Vector3 com{0};  // centre of mass in the object's frame, as built
  // Summed between steps; applied in the next one.
  Vector3 force{0};
  Vector3 torque{0};
  bool hasMovePosition = false, hasMoveRotation = false;
  Vector3 movePosition{0};
  Quaternion moveRotation{1, 0, 0, 0};
  // Velocities at the start of the last step: collision notices report the speed of impact.
  Vector3 preStepVelocity{0};
  Vector3 preStepAngularVelocity{0};
  // Drawn-pose interpolation: the pose before the last step that moved the body, the step's
  // number, and the physics pose put back at the next frame start while a drawn pose shows.
  Vector3 fromPosition{0};
  Quaternion fromRotation{1, 0, 0, 0};
  std::int64_t movedAtStep = -1;
  bool showsDrawnPose = false;
  Vector3 physicsPosition{0};
  Quaternion physicsRotation{1, 0, 0, 0};
  // Velocity and spin set while the body was not yet built.
  Vector3 pendingVelocity{0};
  Vector3 pendingAngularVelocity{0};
};

struct WheelState {
  WheelCollider* owner = nullptr;
  PhysicsWorld* world = nullptr;
  PhysicsHandle handle;
  bool queued = false;  // waits for its body to be worked out
  BodyState* body = nullptr;
  // Results of the last step.
  bool grounded = false;
  float compression = 0;      // m, 0 = fully extended
  float omega = 0;            // spin (rad/s)
  float spinAngle = 0;        // accumulated spin (rad) for the pose
  float sprungMass = 0;       // kg
  float stickyTime = 0;       // s below the sticky speed without motor torque
  bool warnedNoBody = false;
  Vector3 point{0}, normal{0}, forwardDir{0}, sidewaysDir{0};
  float force = 0, forwardSlip = 0, sidewaysSlip = 0;
  Ref<Collider> collider;
  const ObjectTag* groundTag = nullptr;  // scratch within a step
};

int ClampLayer(int layer);
// The layer a body collides as: that of its first solid collider's object, else its own.
int BodyLayer(const BodyState* b);
// World pose of a static or trigger collider's Bullet object, centre offset included.
btTransform ColliderWorldPose(const ColliderState* c);

// The collider a contact or ray hit on TAG's object belongs to; CHILD is the compound
// child index Bullet reports for bodies.
ColliderState* ResolveCollider(const ObjectTag* tag, int child);

// Pose of CHILD relative to ANCESTOR from the local values in between (scale included).
void RelativePose(const class Transform* child, const class Transform* ancestor, Vector3& position,
                  Quaternion& rotation);

}  // namespace dm
