// WheelCollider life cycle and read-outs; the per-step work is the wheel solver's.
#include "engine/physics/wheel_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dm {

// Keeps a wheel's settings in the component and its simulation results in a separately allocated
// state that points back to its owner. Enabling hands that state to the physics world, and
// disabling or destroying takes it out again. The read-outs translate what the state holds, while
// the two pose methods combine it with the current transform and steer angle.
WheelCollider::WheelCollider() : state_(std::make_unique<WheelState>()) { state_->owner = this; }

// Copies settings and inputs but makes a new state, so the copy shares no spin or contact and
// joins the world through its own OnEnable.
WheelCollider::WheelCollider(const WheelCollider& other)
    : Component(other),
      center(other.center),
      radius(other.radius),
      suspensionDistance(other.suspensionDistance),
      suspensionSpring(other.suspensionSpring),
      forceAppPointDistance(other.forceAppPointDistance),
      mass(other.mass),
      wheelDampingRate(other.wheelDampingRate),
      forwardFriction(other.forwardFriction),
      sidewaysFriction(other.sidewaysFriction),
      maxSlope(other.maxSlope),
      motorTorque(other.motorTorque),
      brakeTorque(other.brakeTorque),
      steerAngle(other.steerAngle),
      state_(std::make_unique<WheelState>()) {
  state_->owner = this;
}

WheelCollider::~WheelCollider() {
  // The world was given a raw pointer to the state, so the wheel must leave before the unique_ptr
  // frees it.
  if (state_->world) state_->world->RemoveWheel(state_.get());
}

void WheelCollider::OnEnable() { PhysicsWorld::Get().AddWheel(state_.get()); }

void WheelCollider::OnDisable() {
  if (state_->world) state_->world->RemoveWheel(state_.get());
}

void WheelCollider::OnDestroy() {
  if (state_->world) state_->world->RemoveWheel(state_.get());
}

Rigidbody* WheelCollider::attachedRigidbody() const { return state_->body ? state_->body->owner : nullptr; }

bool WheelCollider::isGrounded() const { return state_->body && state_->grounded; }

// From rad/s: 30/π is 60/(2π), so 10 rad/s reads about 95.5.
float WheelCollider::rpm() const { return state_->omega * 30.0f / Maths::PI; }

float WheelCollider::sprungMass() const { return state_->sprungMass; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!isGrounded()) {
    hit = WheelHit{};
    return false;
  }
  const WheelState& s = *state_;
  hit.point = s.point;
  hit.normal = s.normal;
  hit.forwardDir = s.forwardDir;
  hit.sidewaysDir = s.sidewaysDir;
  hit.force = s.force;
  hit.forwardSlip = s.forwardSlip;
  hit.sidewaysSlip = s.sidewaysSlip;
  hit.collider = s.collider.Get();
  return true;
}

float WheelCollider::Extension() const {
  // Travel 0.3 with compression 0.1 leaves 0.2; without a body the wheel hangs fully extended, and
  // negative travel counts as 0.
  return std::max(suspensionDistance, 0.0f) - (state_->body ? state_->compression : 0.0f);
}

Quaternion WheelCollider::SteerAndSpin() const {
  // glm's own turns: the axes are unit length already, which is all Quat::AngleAxis adds.
  return glm::angleAxis(steerAngle * Maths::Deg2Rad, Vec3::up) * glm::angleAxis(state_->spinAngle, Vec3::right);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  // The transform matches the body after every step, so the mount comes from it.
  const Transform* t = transform();
  const Quaternion mount = t->rotation();
  const Vector3 up = mount * Vec3::up;
  position = t->TransformPoint(center) - up * Extension();
  rotation = mount * SteerAndSpin();
}

void WheelCollider::GetLocalPose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  const Quaternion& mount = t->localRotation();
  const Vector3 up = mount * Vec3::up;
  // TransformPoint's scale, turn and shift done by hand for one level; the extension stays
  // unscaled.
  position = t->localPosition() + mount * (t->localScale() * center) - up * Extension();
  rotation = mount * SteerAndSpin();
}

}  // namespace dm
