// PhysicsWorld: the Bullet world of the running engine, which owns it. Made on first use
// (Engine::System); it steps once per fixed step and delivers the physics notices after.
// Private to the physics folder (and its tests and benchmarks).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/ray_targets.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/trigger_overlaps.h"
#include "engine/physics/wheel_solver.h"

namespace dm {

struct ClosestRay;

class PhysicsWorld final : public EngineSystem {
 public:
  // The world of the running engine, or null when none has been made yet.
  static PhysicsWorld* Current();
  // The world of the running engine, made and registered on first use.
  static PhysicsWorld& Get();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void AddCollider(ColliderState* c);
  void RemoveCollider(ColliderState* c);
  void AddBody(BodyState* b);
  void RemoveBody(BodyState* b);
  void AddWheel(WheelState* w);
  void RemoveWheel(WheelState* w);
  // C's shape, trigger switch or material changed: it is built again before the next step.
  void ColliderChanged(ColliderState* c);
  // B's mass, kinematic switch, gravity or centre of mass changed: built again before the next step.
  void BodyChanged(BodyState* b);

  // Applies pending changes (attachments, shapes, filters) without moving anything.
  void ApplyPending();
  // Applies pending changes and brings moved transforms into the world.
  void Sync();
  // One physics step of DT seconds: sync, wheels, forces, Bullet, write-back, contacts.
  void Step(float dt);
  // Delivers the notices gathered by the last step.
  void DeliverEvents() { events_.Deliver(); }

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               RaycastHit* hit);
  // The same answer found by Bullet's walk of its broadphase tree alone, which Raycast leaves
  // to break ties; Raycast must always agree with it.
  bool RaycastByTreeWalk(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                         RaycastHit* hit);

  // The broadphase leaves whose boxes touch LO-HI, in the order a lone ray's walk of the
  // broadphase meets them (ray_neighbourhood.cpp).
  void LeavesNear(const btVector3& lo, const btVector3& hi, std::vector<const btDbvtNode*>& out);
  // Raycast tested against LEAVES alone: they must hold every leaf whose box the ray crosses.
  bool RaycastAmong(const std::vector<const btDbvtNode*>& leaves, const Vector3& origin, const Vector3& direction,
                    float maxDistance, int layerMask, RaycastHit* hit);

  const std::vector<BodyState*>& bodies() const { return bodies_.items(); }

  btDiscreteDynamicsWorld* bullet() { return world_.get(); }
  btBroadphaseInterface& broadphase() { return *broadphase_; }
  void SetGravity(const Vector3& g);
  // Collision matrix changed: every object is filtered again.
  void RefilterAll();

  // Interpolated bodies: their physics pose back before anything runs, and the drawn pose
  // between the last two steps after the frame's late updates.
  void OnFrameStart() override { RestorePhysicsPoses(); }
  void OnLateFrame() override { ShowDrawnPoses(); }
  void OnFixedStep(float dt) override { Step(dt); }
  void OnPostFixedStep() override { DeliverEvents(); }

 private:
  // Works out what the queued colliders and wheels are attached to and builds what changed.
  // Only registration, removal and changes queue anything: a collider moved under another
  // body by SetParent alone keeps its body until it is next enabled or changed.
  void ResolvePending();
  // Fills HIT from a ray's nearest hit BEST on HITOBJECT over DIST metres; false when it met nothing.
  bool ReportHit(const ShapeRayHit& best, const btCollisionObject* hitObject, float dist, RaycastHit* hit);
  void QueueCollider(ColliderState* c);
  void QueueBody(BodyState* b);
  void QueueWheel(WheelState* w);
  // Queues the colliders and wheels at or below T: a body there may be theirs now.
  void QueueSubtree(const Transform* t);
  // B gains or loses a shape: out of Bullet now (no compound may lose a shape while Bullet
  // holds it), built again once the queue is worked through.
  void MarkRebuild(BodyState* b);
  void BuildCollider(ColliderState* c);
  void BuildBody(BodyState* b);
  void AddColliderObject(ColliderState* c);
  void RemoveColliderObject(ColliderState* c);
  void AddBodyObject(BodyState* b);
  void RemoveBodyObject(BodyState* b);
  void SyncTransforms();
  void ApplyForces();
  void WriteBack();
  void RestorePhysicsPoses();
  void ShowDrawnPoses();
  bool CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit* hit,
               bool walkTree);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<TriggerDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  // Walked in a fixed order (additions, with removals swapping the last in): runs repeat.
  HandleList<ColliderState> colliders_;
  HandleList<BodyState> bodies_;
  HandleList<WheelState> wheels_;
  // Changes waiting for the next step or query; stale handles (removed since) are skipped.
  std::vector<PhysicsHandle> pendingColliders_, pendingBodies_, pendingWheels_;
  std::vector<ColliderState*> rebuildObjects_;  // scratch of ResolvePending
  ContactEvents events_;
  WheelSolver wheelSolver_;
  MeshShapeCache meshShapes_;
  RayTargets rayTargets_;  // listed again whenever an object joins or leaves Bullet's world
  unsigned filterVersion_ = 0;
};

}  // namespace dm
