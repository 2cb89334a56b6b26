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
#include "engine/physics/wheel_solver.h"

namespace dm {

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
  // Something joined, left or changed: attachments are worked out again before the next step.
  void MarkDirty() { dirty_ = true; }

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

  const std::vector<BodyState*>& bodies() const { return bodies_; }

  btDiscreteDynamicsWorld* bullet() { return world_.get(); }
  btBroadphaseInterface& broadphase() { return *broadphase_; }
  void SetGravity(const Vector3& g);
  // Collision matrix changed: every object is filtered again.
  void RefilterAll();

  void OnFixedStep(float dt) override { Step(dt); }
  void OnPostFixedStep() override { DeliverEvents(); }

 private:
  void ResolveAttachments();
  void BuildCollider(ColliderState* c);
  void BuildBody(BodyState* b);
  void AddColliderObject(ColliderState* c);
  void RemoveColliderObject(ColliderState* c);
  void AddBodyObject(BodyState* b);
  void RemoveBodyObject(BodyState* b);
  void SyncTransforms();
  void ApplyForces();
  void WriteBack();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::vector<ColliderState*> colliders_;  // in registration order: keeps runs repeatable
  std::vector<BodyState*> bodies_;
  std::vector<WheelState*> wheels_;
  ContactEvents events_;
  WheelSolver wheelSolver_;
  bool dirty_ = true;
  unsigned filterVersion_ = 0;
};

}  // namespace dm
