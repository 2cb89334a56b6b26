// The Bullet world: registration, attachment of colliders to bodies, transform sync, the
// step and the ray casts.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/closest_ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/ray_shapes.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/static_boxes.h"
#include "engine/physics/wheel_collider.h"

namespace dm {
namespace {


using Combine = PhysicsMaterial::Combine;

// std::max compares the enumerators in declaration order, so the result is the same whichever
// collider comes first. Friction 0.1 with Minimum against 0.6 with Average gives 0.1; with
// Multiply in place of Minimum it gives 0.06.
float CombineValues(float a, Combine ma, float b, Combine mb) {
  switch (std::max(ma, mb)) {
    case Combine::Average: return 0.5f * (a + b);
    case Combine::Minimum: return std::min(a, b);
    case Combine::Multiply: return a * b;
    case Combine::Maximum: return std::max(a, b);
  }
  // Reached just for a value outside the four enumerators; it falls back to the average.
  return 0.5f * (a + b);
}

// Bullet multiplies frictions by default; ours follow the materials' combine modes.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  auto* t0 = static_cast<const ObjectTag*>(w0->getCollisionObject()->getUserPointer());
  auto* t1 = static_cast<const ObjectTag*>(w1->getCollisionObject()->getUserPointer());
  // Without both tags there are no materials to combine, and the point keeps the values Bullet
  // gave it.
  if (!t0 || !t1) return false;
  cp.m_combinedFriction = CombineValues(t0->friction, t0->frictionCombine, t1->friction, t1->frictionCombine);
  cp.m_combinedRestitution = CombineValues(t0->restitution, t0->bounceCombine, t1->restitution, t1->bounceCombine);
  return true;
}

// The proxy's client object is the Bullet collision object, whose user pointer holds the
// ObjectTag. Null when either link is missing, so callers must check.
const ObjectTag* TagOf(const btBroadphaseProxy* proxy) {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return obj ? static_cast<const ObjectTag*>(obj->getUserPointer()) : nullptr;
}

// The layer matrix, trigger rules and "only pairs where something moves" in one place.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectTag* a = TagOf(p0);
    const ObjectTag* b = TagOf(p1);
    if (!a || !b || !a->hasShape || !b->hasShape) return false;
    bool trigA = a->kind == ObjectTag::Kind::Trigger, trigB = b->kind == ObjectTag::Kind::Trigger;
    if (trigA && trigB) return false;
    // Neither side belongs to a body: two static colliders, or a static one and a free trigger.
    // Nothing in the pair is moved by physics.
    if (!a->body && !b->body) return false;
    // A trigger riding on a body would otherwise overlap that same body all the time.
    if (a->body && a->body == b->body) return false;
    // Two solids need at least one dynamic body to have a contact worth solving. Pairs with a
    // trigger skip this test, so a kinematic body can still set off a trigger.
    if (!trigA && !trigB) {
      bool dynA = a->kind == ObjectTag::Kind::Body && !a->kinematic;
      bool dynB = b->kind == ObjectTag::Kind::Body && !b->kinematic;
      if (!dynA && !dynB) return false;
    }
    // Reads one half of the matrix: layers 3 and 5 test bit 5 of row 3. This relies on the matrix
    // being symmetric, which Physics::IgnoreLayerCollision keeps by writing both rows.
    return (PhysicsSettings::Get().collides[a->layer] >> b->layer) & 1u;
  }
};

// Bullet works out every object's box twice a step. A static or trigger collider's box only
// changes when it is moved, and SyncTransforms works it out then; after the first time (Bullet
// widens the box it was added with) the broadphase only hears that its box is unchanged. That
// keeps the object in the broadphase's tree of moving things, where it always was, so queries
// meet objects in the order they did.
class DustmarkWorld final : public btDiscreteDynamicsWorld {
 public:
  DustmarkWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), tree_(*broadphase) {}
  void updateAabbs() override { UpdateBoxes(true); }
  // Bullet's pass for fast bodies works out where every body would go, for bodies that ask for
  // continuous collision; no body here asks, so all the pass would do is reset hit fractions.
  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
      }
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
  }
  // After the step only bodies have moved. Once a step (the pass inside it) is enough to keep
  // the static boxes among the moving things.
  void UpdateMovedBoxes() { UpdateBoxes(false); }

 private:
  void UpdateBoxes(bool withStatic) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      auto* tag = static_cast<ObjectTag*>(o->getUserPointer());
      if (tag && tag->boxKnown) {
        if (withStatic) KeepAmongMoving(tree_, o->getBroadphaseHandle(), m_dispatcher1);
        continue;
      }
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
      if (tag && tag->kind != ObjectTag::Kind::Body && !tag->body) tag->boxKnown = true;
    }
  }

  btDbvtBroadphase& tree_;
};

}  // namespace

// ---- life of the world ----

PhysicsWorld* PhysicsWorld::Current() { return Engine::Current<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().System<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld() {
  // Bullet's default pools hold 4096 contact manifolds and pair algorithms (4.4 MB, all
  // touched up front); a race has a few hundred pairs at most, and Bullet takes more from the
  // heap when a pool runs dry.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  // A flat box landing on a mesh gets all its corners at once instead of one per step,
  // which would rock it.
  config_->setConvexConvexMultipointIterations(3, 3);
  dispatcher_ = std::make_unique<TriggerDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DustmarkWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<LayerFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(PhysicsSettings::Get().gravity));
  gContactAddedCallback = CombineMaterials;
  filterVersion_ = PhysicsSettings::Get().version;
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world; whatever is left lets go of Bullet now.
  for (ColliderState* c : colliders_.items()) {
    // Objects are taken out while world_ still exists. The states themselves are not deleted here;
    // cleared pointers and handles leave them unregistered.
    RemoveColliderObject(c);
    c->world = nullptr;
    c->body = c->rider = nullptr;
    c->handle = {};
    c->queued = false;
  }
  for (BodyState* b : bodies_.items()) {
    RemoveBodyObject(b);
    b->world = nullptr;
    b->solids.clear();
    b->children.clear();
    b->riders.clear();
    b->wheels.clear();
    b->handle = {};
    b->queued = false;
  }
  for (WheelState* w : wheels_.items()) {
    w->world = nullptr;
    w->body = nullptr;
    w->handle = {};
    w->queued = false;
  }
}

// ---- registration: each change touches only what it concerns ----

namespace {
// Keeps the order of the remaining items, which matters for solids: a body's layer comes from its
// first solid collider. An item that is not in the list changes nothing.
template <typename T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// The flag keeps a collider from being queued twice however often it changes. The handle is stored
// rather than the pointer, so a collider removed while waiting leaves a stale handle and not a
// dangling pointer. It must be registered first, since the handle comes from that.
void PhysicsWorld::QueueCollider(ColliderState* c) {
  if (c->queued) return;
  c->queued = true;
  pendingColliders_.push_back(c->handle);
}

void PhysicsWorld::QueueBody(BodyState* b) {
  if (b->queued) return;
  b->queued = true;
  pendingBodies_.push_back(b->handle);
}

void PhysicsWorld::QueueWheel(WheelState* w) {
  if (w->queued) return;
  w->queued = true;
  pendingWheels_.push_back(w->handle);
}

// The dirty mark is set even while the collider is unregistered; queueing needs a handle and
// therefore waits for AddCollider.
void PhysicsWorld::ColliderChanged(ColliderState* c) {
  c->shapeDirty = true;
  if (c->world == this) QueueCollider(c);
}

void PhysicsWorld::BodyChanged(BodyState* b) {
  b->rebuild = true;
  if (b->world == this) QueueBody(b);
}

void PhysicsWorld::AddCollider(ColliderState* c) {
  if (c->world == this) return;
  c->world = this;
  c->shapeDirty = true;
  c->handle = colliders_.Add(c);
  QueueCollider(c);
}

void PhysicsWorld::RemoveCollider(ColliderState* c) {
  if (c->world != this) return;
  RemoveColliderObject(c);
  // Its contact pairs end without notices: their handles no longer read.
  colliders_.Remove(c->handle);
  c->handle = {};
  // Cleared so that a later AddCollider queues it again under its new handle; the old queue entry
  // refers to the dead one.
  c->queued = false;
  c->world = nullptr;
  if (BodyState* r = c->rider) {
    Erase(r->riders, c);
    c->rider = nullptr;
  }
  if (BodyState* b = c->body) {
    // The compound points at this collider's shape: rebuild it without it right away.
    c->body = nullptr;
    Erase(b->solids, c);
    if (b->world == this) BuildBody(b);
  }
}

void PhysicsWorld::AddBody(BodyState* b) {
  if (b->world == this) return;
  b->world = this;
  b->rebuild = true;
  b->handle = bodies_.Add(b);
  QueueBody(b);
  // Only the colliders and wheels at or below the body's object may be its own.
  QueueSubtree(b->owner->transform());
}

// Attached colliders and wheels are released and queued before the lists are cleared. The queue
// functions merely append to the pending lists, so the lists walked here do not change underneath
// the loops.
void PhysicsWorld::RemoveBody(BodyState* b) {
  if (b->world != this) return;
  RemoveBodyObject(b);
  // What rode on the body finds its place again: a body further up, or the static world.
  for (ColliderState* c : b->solids) {
    c->body = nullptr;
    c->shapeDirty = true;
    QueueCollider(c);
  }
  for (ColliderState* c : b->riders) {
    c->rider = nullptr;
    c->shapeDirty = true;
    QueueCollider(c);
  }
  for (WheelCollider* wc : b->wheels) {
    wc->state()->body = nullptr;
    QueueWheel(wc->state());
  }
  b->solids.clear();
  b->children.clear();
  b->riders.clear();
  b->wheels.clear();
  bodies_.Remove(b->handle);
  b->handle = {};
  b->queued = false;
  b->world = nullptr;
}

void PhysicsWorld::AddWheel(WheelState* w) {
  if (w->world == this) return;
  w->world = this;
  w->handle = wheels_.Add(w);
  QueueWheel(w);
}

void PhysicsWorld::RemoveWheel(WheelState* w) {
  if (w->world != this) return;
  // The body's list holds wheel components, not states, hence the owner.
  if (w->body) Erase(w->body->wheels, w->owner);
  wheels_.Remove(w->handle);
  w->handle = {};
  w->queued = false;
  w->world = nullptr;
  w->body = nullptr;
  // A removed wheel must not go on reporting the ground contact of its last step.
  w->grounded = false;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  world_->setGravity(ToBt(g));
}

// Bullet asks the overlap filter when a pair is first found and then keeps the pair. Taking the
// objects out and adding them again drops the old pairs and has the new matrix judge them afresh.
void PhysicsWorld::RefilterAll() {
  filterVersion_ = PhysicsSettings::Get().version;
  world_->setGravity(ToBt(PhysicsSettings::Get().gravity));
  for (BodyState* b : bodies_.items()) {
    if (!b->inWorld) continue;
    RemoveBodyObject(b);
    AddBodyObject(b);
  }
  for (ColliderState* c : colliders_.items()) {
    if (!c->inWorld) continue;
    RemoveColliderObject(c);
    AddColliderObject(c);
  }
}

void PhysicsWorld::ApplyPending() {
  // Several matrix changes in a row cost one refilter: a version gone from 4 to 7 is caught up in
  // a single pass.
  if (filterVersion_ != PhysicsSettings::Get().version) RefilterAll();
  if (!pendingColliders_.empty() || !pendingBodies_.empty() || !pendingWheels_.empty()) ResolvePending();
}

// ---- transforms ----

void PhysicsWorld::SyncTransforms() {
  for (BodyState* b : bodies_.items()) {
    if (!b->inWorld) continue;
    btRigidBody* body = b->body.get();
    int layer = BodyLayer(b);
    if (layer != b->tag.layer) {
      // A new layer means new partners: leave and join the broadphase again.
      b->tag.layer = layer;
      RemoveBodyObject(b);
      AddBodyObject(b);
    }
    Transform* t = b->owner->transform();
    // The world records the version after its own writes, so a difference means that something
    // else moved the transform.
    bool moved = t->version() != b->transformVersion;
    if (!moved && !b->hasMovePosition && !b->hasMoveRotation) continue;
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // Just a move target is set, perhaps for one half of the pose; the other half comes from
    // Bullet. Bullet's origin is the centre of mass, so the offset is taken off: with com (0, 0.5,
    // 0), no rotation and Bullet at height 2, the object is at 1.5. The offset is added back
    // below.
    if (!moved) {
      btTransform cur = body->getWorldTransform();
      q = FromBt(cur.getRotation());
      p = FromBt(cur.getOrigin()) - q * b->com;
    }
    if (b->hasMovePosition) p = b->movePosition;
    if (b->hasMoveRotation) q = b->moveRotation;
    btTransform pose = ToBt(p + q * b->com, q);
    body->setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose, from which Bullet derives the velocity of
    // the move, so that it can push what it touches.
    if (!b->owner->isKinematic()) {
      // Teleport: no velocity from the jump.
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
    }
    world_->updateSingleAabb(body);
    b->transformVersion = t->version();
  }
  for (ColliderState* c : colliders_.items()) {
    if (!c->inWorld) continue;
    btCollisionObject* o = c->object.get();
    int layer = ClampLayer(c->owner->gameObject()->layer());
    if (layer != c->tag.layer) {
      RemoveColliderObject(c);
      AddColliderObject(c);
    }
    const Transform* t = c->owner->transform();
    // A rider's pose also depends on its body, which may have moved, so it is placed again on each
    // sync whatever its version says.
    if (!c->rider && t->version() == c->transformVersion) continue;
    // The scale is built into the shape, so a new scale needs a new shape and not just a new pose.
    if (!c->rider && t->lossyScale() != c->builtScale) {
      RemoveColliderObject(c);
      BuildCollider(c);
      AddColliderObject(c);
      continue;
    }
    o->setWorldTransform(ColliderWorldPose(c));
    world_->updateSingleAabb(o);
    c->transformVersion = t->version();
  }
}

void PhysicsWorld::Sync() {
  // Pending work goes first, so that objects built now take part in the transform pass of the same
  // call.
  ApplyPending();
  SyncTransforms();
}

// ---- the step ----

void PhysicsWorld::ApplyForces() {
  for (BodyState* b : bodies_.items()) {
    if (!b->inWorld) continue;
    btRigidBody* body = b->body.get();
    if (!b->owner->isKinematic()) {
      // Waking the body just for a real force lets resting bodies stay asleep.
      if (b->force != Vector3(0) || b->torque != Vector3(0)) {
        body->applyCentralForce(ToBt(b->force));
        body->applyTorque(ToBt(b->torque));
        body->activate(true);
      }
      float maxSpin = b->owner->maxAngularVelocity();
      btVector3 w = body->getAngularVelocity();
      // Scales the spin down and keeps its axis: a limit of 7 with a spin of 14 halves the vector.
      // A limit of zero or less means none. Torque applied above acts during the Bullet step,
      // after this clamp.
      if (maxSpin > 0 && w.length2() > maxSpin * maxSpin) body->setAngularVelocity(w * (maxSpin / w.length()));
    }
    // Cleared for kinematic bodies too, so forces summed meanwhile do not burst out when the body
    // turns dynamic. A body not in the world was skipped above and keeps its sums.
    b->force = b->torque = Vector3(0);
    b->preStepVelocity = FromBt(body->getLinearVelocity());
    b->preStepAngularVelocity = FromBt(body->getAngularVelocity());
  }
}

void PhysicsWorld::WriteBack() {
  for (BodyState* b : bodies_.items()) {
    if (!b->inWorld) continue;
    // Read before the flags are cleared: a move target is the one case in which a kinematic or
    // sleeping body has a new pose to write.
    bool moveTarget = b->hasMovePosition || b->hasMoveRotation;
    b->hasMovePosition = b->hasMoveRotation = false;
    if (b->owner->isKinematic() && !moveTarget) continue;
    btRigidBody* body = b->body.get();
    if (!body->isActive() && !moveTarget) continue;
    const btTransform& pose = body->getWorldTransform();
    Quaternion q = FromBt(pose.getRotation());
    Transform* t = b->owner->transform();
    if (b->owner->interpolate()) {
      // The transform still holds the pose from before this step; it must be saved ahead of the
      // write below.
      b->fromPosition = t->position();
      b->fromRotation = t->rotation();
      b->movedAtStep = Time::fixedStepCount();
    }
    t->SetPositionAndRotation(FromBt(pose.getOrigin()) - q * b->com, q);
    // Without this the next sync would take our own write for a teleport and wipe out the
    // interpolation state.
    b->transformVersion = t->version();
  }
}

// Must run before the frame's fixed steps: otherwise game code would read the drawn pose, and
// WriteBack would save it as the start of the next interpolation.
void PhysicsWorld::RestorePhysicsPoses() {
  for (BodyState* b : bodies_.items()) {
    if (!b->showsDrawnPose) continue;
    b->showsDrawnPose = false;
    Transform* t = b->owner->transform();
    // Moved by someone since it was drawn: that move stands.
    if (t->version() != b->transformVersion) continue;
    t->SetPositionAndRotation(b->physicsPosition, b->physicsRotation);
    b->transformVersion = t->version();
  }
}

void PhysicsWorld::ShowDrawnPoses() {
  if (Time::fixedDeltaTime() <= 0) return;
  // Share of a step elapsed since the last one: 0.005 s into a step of 0.02 s gives 0.25, a
  // quarter of the way from the earlier pose to the latest. Drawing thus trails physics by up to
  // one step.
  const float alpha = std::clamp(static_cast<float>((Time::timeAsDouble() - Time::fixedTime()) / Time::fixedDeltaTime()), 0.0f, 1.0f);
  for (BodyState* b : bodies_.items()) {
    // A body that the latest step did not move has no fresh pair of poses and stays where it is.
    if (!b->inWorld || !b->owner->interpolate() || b->movedAtStep != Time::fixedStepCount()) continue;
    Transform* t = b->owner->transform();
    if (t->version() != b->transformVersion) continue;  // placed by hand since the step
    b->physicsPosition = t->position();
    b->physicsRotation = t->rotation();
    t->SetPositionAndRotation(Vec3::Lerp(b->fromPosition, b->physicsPosition, alpha),
                              Quat::Slerp(b->fromRotation, b->physicsRotation, alpha));
    // Marks the drawn pose as the world's own write, so RestorePhysicsPoses can tell it from a
    // later move by game code.
    b->transformVersion = t->version();
    b->showsDrawnPose = true;
  }
}

void PhysicsWorld::Step(float dt) {
  Sync();
  wheelSolver_.Run(*this, dt);
  ApplyForces();
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  // Queries between steps must see bodies where they now are.
  static_cast<DustmarkWorld*>(world_.get())->UpdateMovedBoxes();
  events_.Gather(dispatcher_.get(), dispatcher_->triggerOverlaps(), colliders_);
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
  return CastRay(origin, direction, maxDistance, layerMask, hit, false);
}

bool PhysicsWorld::RaycastByTreeWalk(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, RaycastHit* hit) {
  return CastRay(origin, direction, maxDistance, layerMask, hit, true);
}

bool PhysicsWorld::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit* hit, bool walkTree) {
  ApplyPending();
  btVector3 from, to;
  float dist = 0;
  if (!RaySegment(origin, direction, maxDistance, from, to, dist)) return false;
  ClosestRay cb(from, to, static_cast<unsigned>(layerMask));
  ShapeRayHit best;
  btCollisionObject* hitObject = nullptr;
  // Our own list of what a ray can hit answers, unless two objects tie for the nearest hit:
  // then the order of Bullet's tree decides, so its walk does. Rays not in numbers walk too.
  walkTree = walkTree || !std::isfinite(from.x() + from.y() + from.z() + to.x() + to.y() + to.z());
  if (walkTree || rayTargets_.Closest(*world_, cb, from, to, cb.mask, best, hitObject) == RayTargets::Answer::Tie) {
    broadphase_->rayTest(from, to, cb);
    best = cb.best;
    hitObject = cb.hitObject;
  }
  return ReportHit(best, hitObject, dist, hit);
}

bool PhysicsWorld::ReportHit(const ShapeRayHit& best, const btCollisionObject* hitObject, float dist, RaycastHit* hit) {
  if (!hitObject) return false;
  auto* tag = static_cast<const ObjectTag*>(hitObject->getUserPointer());
  ColliderState* c = ResolveCollider(tag, best.child);
  if (!c) return false;
  if (hit) {
    hit->point = FromBt(best.point);
    hit->normal = Vec3::Normalized(FromBt(best.normal));
    hit->distance = best.fraction * dist;
    hit->collider = c->owner;
    hit->gameObject = c->owner->gameObject();
    hit->rigidbody = c->owner->attachedRigidbody();
    hit->transform = hit->rigidbody ? hit->rigidbody->transform() : c->owner->transform();
  }
  return true;
}

}  // namespace dm
