// Rigidbody settings, velocities and forces over the backend's Bullet body.
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace dm {
namespace {

// Converts an amount added in MODE into the force (or torque) that does it over one step.
Vector3 AsForce(const Vector3& v, ForceMode mode, float mass) {
  // Impulse and VelocityChange divide by the step, so a zero or negative step falls back to 0.02
  // s.
  const float dt = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
  switch (mode) {
    case ForceMode::Force: return v;
    case ForceMode::Acceleration: return v * mass;
    // Spread over one step: 10 N·s at 0.02 s becomes 500 N, which integrates back to 10 N·s.
    case ForceMode::Impulse: return v / dt;
    // For 2 kg and a 0.02 s step, 3 m/s becomes 3 · (2 / 0.02) = 300 N.
    case ForceMode::VelocityChange: return v * (mass / dt);
  }
  return v;
}

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) { state_->owner = this; }

// The copy gets a BodyState of its own, so the two never share a Bullet body; velocities and
// forces gathered in the other's state are not carried over.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), settings_(other.settings_), state_(std::make_unique<BodyState>()) {
  state_->owner = this;
}

// The world was handed a raw pointer to the state, so the body has to leave it before state_ is
// freed.
Rigidbody::~Rigidbody() {
  if (state_->world) state_->world->RemoveBody(state_.get());
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(state_.get()); }

void Rigidbody::OnDisable() {
  if (state_->world) state_->world->RemoveBody(state_.get());
}

void Rigidbody::OnDestroy() {
  if (state_->world) state_->world->RemoveBody(state_.get());
}

// ---- settings ----

namespace {
// Flags the body as out of date and tells the world, if it is in one. While the flag is set, the
// pose and centre of mass getters stop reading the Bullet body.
void Rebuild(BodyState* s) {
  s->rebuild = true;
  if (s->world) s->world->BodyChanged(s);
}
}  // namespace

void Rigidbody::SetMass(float kg) {
  // Written as a negated test so that NaN is caught along with zero and negative masses.
  if (!(kg > 0)) kg = 1e-4f;
  settings_.mass = kg;
  Rebuild(state_.get());
}

void Rigidbody::SetDrag(float perSecond) {
  settings_.drag = std::max(perSecond, 0.0f);
  if (btRigidBody* b = state_->body.get()) {
    // Bullet multiplies velocity by (1 - damping)^dt, so 1 - e^(-drag) yields the decay
    // e^(-drag·t); a drag of 1 gives a damping of about 0.632. setDamping takes both values at
    // once, so the angular one is passed again unchanged.
    b->setDamping(1 - std::exp(-settings_.drag), 1 - std::exp(-settings_.angularDrag));
  }
}

void Rigidbody::SetAngularDrag(float perSecond) {
  settings_.angularDrag = std::max(perSecond, 0.0f);
  if (btRigidBody* b = state_->body.get()) {
    b->setDamping(1 - std::exp(-settings_.drag), 1 - std::exp(-settings_.angularDrag));
  }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  settings_.maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
  settings_.useGravity = use;
  Rebuild(state_.get());
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not cost a rebuild.
  if (settings_.isKinematic == kinematic) return;
  settings_.isKinematic = kinematic;
  Rebuild(state_.get());
}

Vector3 Rigidbody::centerOfMass() const {
  // A current body answers with the centre it was built with. During a pending rebuild an explicit
  // centre comes from the settings at once, while an automatic one stays at the last known value.
  if (state_->body && !state_->rebuild) return state_->com;
  return settings_.autoCenterOfMass ? state_->com : settings_.centerOfMass;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  settings_.centerOfMass = local;
  settings_.autoCenterOfMass = false;
  Rebuild(state_.get());
}

void Rigidbody::ResetCenterOfMass() {
  settings_.autoCenterOfMass = true;
  Rebuild(state_.get());
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (const btRigidBody* b = state_->body.get()) {
    // With a rebuild pending the body may still hold the old centre, so the point is worked out
    // from the transform instead.
    if (!state_->rebuild) return FromBt(b->getCenterOfMassPosition());
  }
  return transform()->TransformPoint(centerOfMass());
}

// ---- motion ----

Vector3 Rigidbody::velocity() const {
  return state_->body ? FromBt(state_->body->getLinearVelocity()) : state_->pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  // Kept even when a body exists; velocity() falls back to this value when there is none.
  state_->pendingVelocity = v;
  if (btRigidBody* b = state_->body.get()) {
    b->setLinearVelocity(ToBt(v));
    // A sleeping body would not act on its new velocity, so a nonzero one wakes it; setting zero
    // leaves it asleep.
    if (v != Vector3(0)) b->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return state_->body ? FromBt(state_->body->getAngularVelocity()) : state_->pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  state_->pendingAngularVelocity = w;
  if (btRigidBody* b = state_->body.get()) {
    b->setAngularVelocity(ToBt(w));
    if (w != Vector3(0)) b->activate(true);
  }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Spin adds w × arm, with the arm taken from the centre of mass: a spin of (0, 2, 0) at an arm
  // of (3, 0, 0) adds (0, 0, -6) m/s.
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
  return GetPointVelocity(transform()->TransformPoint(localPoint));
}

Vector3 Rigidbody::position() const {
  if (const btRigidBody* b = state_->body.get(); b && !state_->rebuild) {
    const btTransform& t = b->getWorldTransform();
    // Bullet places a body's origin at its centre of mass, so the rotated local offset is taken
    // off to get back to the object's origin.
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * state_->com;
  }
  return transform()->position();
}

Quaternion Rigidbody::rotation() const {
  if (const btRigidBody* b = state_->body.get(); b && !state_->rebuild) return FromBt(b->getWorldTransform().getRotation());
  return transform()->rotation();
}

// ---- forces ----

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (settings_.isKinematic) return;
  state_->force += AsForce(force, mode, settings_.mass);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (settings_.isKinematic) return;
  // Converted before the cross product, so that force and torque are both amounts for one step.
  Vector3 f = AsForce(force, mode, settings_.mass);
  state_->force += f;
  // A force whose line passes through the centre of mass adds no torque.
  state_->torque += glm::cross(position - worldCenterOfMass(), f);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (settings_.isKinematic) return;
  Vector3 t = torque;
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Mass-independent: scale by the inertia about the axis.
    if (const btRigidBody* b = state_->body.get()) {
      btMatrix3x3 invI = b->getInvInertiaTensorWorld();
      btVector3 axis = ToBt(torque);
      btScalar len = axis.length();
      if (len > 0) {
        btVector3 u = axis / len;
        // The inverse inertia about this axis alone. Dividing by it multiplies by the inertia:
        // with inv 0.5, an acceleration of 3 rad/s² needs 6 N·m. An axis with zero inverse inertia
        // cannot be turned and gets no torque. Without a body the argument stays unscaled.
        btScalar inv = u.dot(invI * u);
        t = inv > 0 ? torque / float(inv) : Vector3(0);
      }
    }
    // The inertia is already in t, so the mode changes to its mass-dependent counterpart and
    // AsForce is left with just the division by the step.
    mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
  }
  state_->torque += AsForce(t, mode, 1);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

// Records the target and its flag without touching the body or transform; a second call before the
// target is used replaces the first.
void Rigidbody::MovePosition(const Vector3& position) {
  state_->movePosition = position;
  state_->hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  state_->moveRotation = glm::normalize(rotation);
  state_->hasMoveRotation = true;
}

bool Rigidbody::IsSleeping() const {
  return state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  // Does nothing for kinematic bodies or those with wheels attached.
  if (btRigidBody* b = state_->body.get(); b && !settings_.isKinematic && state_->wheels.empty()) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = state_->body.get()) b->activate(true);
}

}  // namespace dm
