// PhysicsWorld, second half: which body each collider and wheel belongs to, and building
// the Bullet objects (static objects, triggers, compound bodies) from the components.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/wheel_collider.h"

namespace dm {

// Turns collider, wheel and body components into Bullet objects and keeps them attached to the
// right body. Changes are queued, and ResolvePending works them off in a fixed order: colliders
// find their body, static objects and triggers are built, wheels attach, and bodies are built last
// from the finished lists. A solid collider under a body becomes a child of its compound, while a
// trigger there stays an object of its own that rides along. Objects leave Bullet before their
// shapes are replaced, and rayTargets_ is told whenever one enters or leaves.
int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

namespace {

// The nearest enabled body registered with WORLD on OWNER's object or above it.
BodyState* FindBody(const Component* owner, const PhysicsWorld* world) {
  // The walk starts at the owner's own object. A body there that is not registered with this world
  // is passed over, and the search goes on upwards.
  for (const Transform* t = owner->transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb && rb->state()->world == world) return rb->state();
    }
  }
  return nullptr;
}

// Keeps the order of the rest, which matters for solids: it decides the compound's child indices
// and which collider gives the body its layer.
template <typename T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A Bullet object has one sliding friction, so the larger of the two coefficients is taken:
// dynamic 0.4 and static 0.7 give 0.7. Without a material the defaults are friction 0.6, no bounce
// and averaging.
void SetMaterial(ObjectTag& tag, const PhysicsMaterial* m) {
  tag.friction = m ? std::max(m->dynamicFriction, m->staticFriction) : 0.6f;
  tag.restitution = m ? std::clamp(m->bounciness, 0.0f, 1.0f) : 0.0f;
  tag.frictionCombine = m ? m->frictionCombine : PhysicsMaterial::Combine::Average;
  tag.bounceCombine = m ? m->bounceCombine : PhysicsMaterial::Combine::Average;
}

}  // namespace

// The first attached solid decides for the whole body; the body's own object counts only when it
// has no solids.
int BodyLayer(const BodyState* b) {
  const GameObject* go = b->solids.empty() ? b->owner->gameObject() : b->solids.front()->owner->gameObject();
  return ClampLayer(go->layer());
}

btTransform ColliderWorldPose(const ColliderState* c) {
  const Transform* t = c->owner->transform();
  // Scaled by the scale the shape was built with, not the current one, so that the centre and the
  // shape agree.
  Vector3 center = c->owner->Shape().center * c->builtScale;
  if (c->rider && c->rider->body) {
    const BodyState* b = c->rider;
    Vector3 lp;
    Quaternion lq;
    RelativePose(t, b->owner->transform(), lp, lq);
    btTransform com = b->body->getWorldTransform();
    Quaternion br = FromBt(com.getRotation());
    // Bullet's pose is that of the centre of mass, so the object's origin is found by stepping
    // back: centre of mass at (10, 2, 0), com (0, 0.5, 0) and no rotation give (10, 1.5, 0).
    Vector3 objPos = FromBt(com.getOrigin()) - br * b->com;
    return ToBt(objPos + br * (lp + lq * center), br * lq);
  }
  // Also the way for a trigger whose body has not been built yet, since ResolvePending adds
  // colliders before it builds bodies.
  Quaternion q = t->rotation();
  return ToBt(t->position() + q * center, q);
}

ColliderState* ResolveCollider(const ObjectTag* tag, int child) {
  if (!tag) return nullptr;
  if (tag->kind != ObjectTag::Kind::Body) return tag->collider;
  // Compound child indices count only the solids whose shape was built.
  const auto& children = tag->body->children;
  if (children.empty()) return nullptr;
  // An index out of range, such as -1, falls back to the first child.
  if (children.size() == 1 || child < 0 || child >= static_cast<int>(children.size())) return children.front();
  return children[child];
}

void RelativePose(const Transform* child, const Transform* ancestor, Vector3& position, Quaternion& rotation) {
  position = Vector3(0);
  rotation = Quat::identity;
  // Each level's scale acts on the offset gathered below it, so a child's own scale does not move
  // it. A child at (1, 0, 0) under a parent at (0, 2, 0) with scale 2 ends at (2, 2, 0). The
  // ancestor's own pose stays out; if it is null, the walk runs to the root.
  for (const Transform* t = child; t && t != ancestor; t = t->parent()) {
    position = t->localPosition() + t->localRotation() * (t->localScale() * position);
    rotation = t->localRotation() * rotation;
  }
}

// ---- pending changes ----

void PhysicsWorld::QueueSubtree(const Transform* t) {
  for (const auto& component : t->gameObject()->components()) {
    if (auto* c = dynamic_cast<Collider*>(component.get())) {
      if (c->state()->world == this) QueueCollider(c->state());
    } else if (auto* w = dynamic_cast<WheelCollider*>(component.get())) {
      if (w->state()->world == this) QueueWheel(w->state());
    }
  }
  for (const Transform* child : t->children()) QueueSubtree(child);
}

// The body leaves Bullet at once but is built again only at the end of ResolvePending. Calling
// this several times for one body is harmless, as the removal does nothing the second time.
void PhysicsWorld::MarkRebuild(BodyState* b) {
  b->rebuild = true;
  RemoveBodyObject(b);
  QueueBody(b);
}

void PhysicsWorld::ResolvePending() {
  // Colliders first: each finds its body; bodies that gain or lose a shape leave Bullet
  // before any shape is built again.
  rebuildObjects_.clear();
  for (size_t i = 0; i < pendingColliders_.size(); ++i) {
    ColliderState* c = colliders_.Get(pendingColliders_[i]);
    // The flag drops duplicates: the first entry for a collider clears it and later ones are
    // skipped.
    if (!c || !c->queued) continue;
    c->queued = false;
    const bool trigger = c->owner->isTrigger();
    BodyState* found = FindBody(c->owner, this);
    BodyState* body = trigger ? nullptr : found;
    BodyState* rider = trigger ? found : nullptr;
    if (c->body != body) {
      if (c->body) {
        Erase(c->body->solids, c);
        MarkRebuild(c->body);
      }
      if (body) body->solids.push_back(c);
      // A shape built for a static collider may not suit a moving body (meshes), and back.
      c->shapeDirty = true;
      c->body = body;
    }
    // Only the bodies' lists change here. c->rider keeps its old value so that the test further
    // down can still see that the rider changed.
    if (c->rider != rider) {
      if (c->rider) Erase(c->rider->riders, c);
      if (rider) rider->riders.push_back(c);
    }
    if (body) {
      RemoveColliderObject(c);
      c->rider = nullptr;
      if (c->shapeDirty || !body->inWorld) MarkRebuild(body);
      continue;
    }
    const bool kindChanged = c->tag.kind != (trigger ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static);
    // A shape that failed to build stays out until the collider changes again.
    if (c->rider != rider || kindChanged || c->shapeDirty || (!c->inWorld && c->shape)) {
      c->rider = rider;
      rebuildObjects_.push_back(c);
    }
  }
  pendingColliders_.clear();
  // The Bullet object points straight at the shape, so it is taken out before BuildCollider
  // replaces that shape.
  for (ColliderState* c : rebuildObjects_) {
    RemoveColliderObject(c);
    if (c->shapeDirty || !c->shape) BuildCollider(c);
    AddColliderObject(c);
  }
  rebuildObjects_.clear();

  for (const PhysicsHandle& h : pendingWheels_) {
    WheelState* w = wheels_.Get(h);
    if (!w || !w->queued) continue;
    w->queued = false;
    BodyState* body = FindBody(w->owner, this);
    if (body != w->body) {
      if (w->body) Erase(w->body->wheels, w->owner);
      if (body) body->wheels.push_back(w->owner);
      w->body = body;
      // Wheels push the body every step, so a body on wheels never sleeps.
      if (body && body->body && !body->rebuild) body->body->forceActivationState(DISABLE_DEACTIVATION);
    }
    if (!body && !w->warnedNoBody) {
      w->warnedNoBody = true;
      Log::Warning(Str("WheelCollider on \"", w->owner->gameObject()->name(),
                       "\" has no Rigidbody on its object or above; it does nothing until one is added"));
    }
  }
  pendingWheels_.clear();

  for (size_t i = 0; i < pendingBodies_.size(); ++i) {
    BodyState* b = bodies_.Get(pendingBodies_[i]);
    if (!b || !b->queued) continue;
    b->queued = false;
    // By now the solids and wheels lists are settled, and BuildBody reads both.
    if (b->rebuild || !b->body) BuildBody(b);
  }
  pendingBodies_.clear();
}

void PhysicsWorld::BuildCollider(ColliderState* c) {
  Collider* owner = c->owner;
  Vector3 scale = owner->transform()->lossyScale();
  // Only a body that is not kinematic counts as moving, so c->body must be set before this call.
  bool moving = c->body && !c->body->owner->isKinematic();
  c->shape = meshShapes_.Shape(owner->Shape(), scale, moving, owner->gameObject()->name());
  c->builtScale = scale;
  // Cleared even when no shape came back, which keeps a failed build from being repeated on every
  // pass.
  c->shapeDirty = false;
}

void PhysicsWorld::AddColliderObject(ColliderState* c) {
  if (c->inWorld || !c->shape) return;
  if (!c->object) c->object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = c->object.get();
  o->setCollisionShape(c->shape->shape.get());
  bool trigger = c->owner->isTrigger();
  c->tag = ObjectTag{};
  c->tag.kind = trigger ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static;
  c->tag.layer = ClampLayer(c->owner->gameObject()->layer());
  c->tag.collider = c;
  c->tag.body = c->rider;
  c->tag.kinematic = c->rider != nullptr;
  SetMaterial(c->tag, c->owner->sharedMaterial().get());
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // A trigger on a body moves with it, so it is kinematic to Bullet rather than static.
  flags |= c->rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(c->tag.friction);
  o->setRestitution(c->tag.restitution);
  o->setUserPointer(&c->tag);
  // Set before the object is added, because Bullet computes its broadphase box from the pose at
  // that moment.
  o->setWorldTransform(ColliderWorldPose(c));
  world_->addCollisionObject(o);
  rayTargets_.Changed();
  c->inWorld = true;
  c->transformVersion = c->owner->transform()->version();
}

void PhysicsWorld::RemoveColliderObject(ColliderState* c) {
  if (!c->inWorld) return;
  world_->removeCollisionObject(c->object.get());
  rayTargets_.Changed();
  dispatcher_->ForgetTriggerOverlaps(c);
  c->inWorld = false;
}

void PhysicsWorld::BuildBody(BodyState* b) {
  RemoveBodyObject(b);
  Rigidbody* rb = b->owner;
  const Rigidbody::Settings& s = rb->settings();
  const bool kinematic = s.isKinematic;
  Transform* bodyTransform = rb->transform();

  // Child poses in the body object's frame; the automatic centre of mass weighs by volume.
  struct Child {
    ColliderState* c;
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<Child> children;
  Vector3 weighted(0);
  float volume = 0;
  for (ColliderState* c : b->solids) {
    if (c->shapeDirty || !c->shape) {
      // BuildCollider reads c->body to choose between a moving and a fixed shape.
      c->body = b;
      BuildCollider(c);
    }
    if (!c->shape) continue;
    Vector3 lp;
    Quaternion lq;
    RelativePose(c->owner->transform(), bodyTransform, lp, lq);
    Vector3 center = lp + lq * (c->owner->Shape().center * c->builtScale);
    children.push_back({c, center, lq});
    weighted += center * c->shape->volume;
    volume += c->shape->volume;
  }
  // Volumes 1 at x = 0 and 3 at x = 2 give 6 / 4 = 1.5. With no volume at all the centre is the
  // body's origin.
  b->com = s.autoCenterOfMass ? (volume > 0 ? weighted / volume : Vector3(0)) : s.centerOfMass;

  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(children.size()));
  b->children.clear();
  // Bullet takes a body's origin as its centre of mass, hence the shift by com. b->children is
  // filled in step with the compound, since ResolveCollider looks up Bullet's child index in it.
  for (size_t i = 0; i < children.size(); ++i) {
    b->children.push_back(children[i].c);
    compound->addChildShape(ToBt(children[i].position - b->com, children[i].rotation), children[i].c->shape->shape.get());
    children[i].c->childIndex = static_cast<int>(i);
  }
  if (!b->empty) b->empty = std::make_unique<btEmptyShape>();
  btCollisionShape* shape = children.empty() ? static_cast<btCollisionShape*>(b->empty.get()) : compound.get();

  // Bullet takes zero mass to mean a static body, so a dynamic one is held just above it.
  const float mass = std::max(s.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (children.empty()) {
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of 0.5 m
    } else {
      compound->calculateLocalInertia(mass, inertia);
    }
  }
  const bool fresh = !b->body;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
    b->body = std::make_unique<btRigidBody>(info);
  } else {
    // The existing btRigidBody is kept, and its velocity with it. It gets the new shape before
    // b->compound is overwritten below, which destroys the old compound.
    b->body->setCollisionShape(shape);
    b->body->setMassProps(kinematic ? 0 : mass, inertia);
  }
  b->compound = std::move(compound);
  btRigidBody* body = b->body.get();

  // Read after the mass is set, because Bullet switches its static flag on or off according to
  // whether the mass is zero.
  int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  body->setCollisionFlags(flags);
  // Wheels push the body every step, so a body on wheels never sleeps.
  if (kinematic || !b->wheels.empty()) {
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->forceActivationState(ACTIVE_TAG);
  }
  // Bullet multiplies velocity by (1 - damping)^dt, so this form gives a decay of exp(-drag * dt).
  // Drag 0.5 becomes damping 0.393, leaving 0.607 of the speed after one second.
  body->setDamping(1 - std::exp(-std::max(s.drag, 0.0f)), 1 - std::exp(-std::max(s.angularDrag, 0.0f)));
  // Without this flag addRigidBody would overwrite the zero gravity set below with the world's.
  body->setFlags(s.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  body->setGravity(s.useGravity ? ToBt(PhysicsSettings::Get().gravity) : btVector3(0, 0, 0));

  Quaternion q = bodyTransform->rotation();
  btTransform pose = ToBt(bodyTransform->position() + q * b->com, q);
  body->setWorldTransform(pose);
  // Bullet interpolates from this second transform, so it must follow the jump too. The world
  // inertia tensor depends on the rotation and is therefore refreshed after it.
  body->setInterpolationWorldTransform(pose);
  body->updateInertiaTensor();
  if (fresh) {
    body->setLinearVelocity(ToBt(b->pendingVelocity));
    body->setAngularVelocity(ToBt(b->pendingAngularVelocity));
  }

  b->tag = ObjectTag{};
  b->tag.kind = ObjectTag::Kind::Body;
  b->tag.body = b;
  b->tag.kinematic = kinematic;
  b->tag.hasShape = !children.empty();
  b->tag.layer = BodyLayer(b);
  const PhysicsMaterial* material = nullptr;
  for (const Child& ch : children) {
    // The first child with a material sets friction and bounce for the whole body.
    if (!material) material = ch.c->owner->sharedMaterial().get();
  }
  SetMaterial(b->tag, material);
  body->setFriction(b->tag.friction);
  body->setRestitution(b->tag.restitution);
  body->setUserPointer(&b->tag);
  b->transformVersion = bodyTransform->version();
  b->rebuild = false;
  // A body not registered with this world is built but stays out of the simulation.
  if (b->world == this) AddBodyObject(b);
}

void PhysicsWorld::AddBodyObject(BodyState* b) {
  if (b->inWorld || !b->body) return;
  world_->addRigidBody(b->body.get());
  rayTargets_.Changed();
  b->inWorld = true;
}

void PhysicsWorld::RemoveBodyObject(BodyState* b) {
  if (!b->inWorld) return;
  world_->removeRigidBody(b->body.get());
  rayTargets_.Changed();
  // Goes by the children of the last build, so it still reaches a collider already erased from
  // solids. BuildBody therefore calls this before it clears that list.
  for (const ColliderState* c : b->children) dispatcher_->ForgetTriggerOverlaps(c);
  b->inWorld = false;
}

}  // namespace dm
