// WheelCollider: a ray-cast suspension with a slip-based tyre, attached to the nearest
// Rigidbody above its object. The wheel is not a collision shape: it touches the world only
// through its ray, cast down the object's own down axis from the fully compressed centre.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace dm {

class Collider;
class Rigidbody;
struct WheelState;

// Tyre force against slip: rises to the extremum, eases to the asymptote, flat beyond.
// Values are multiples of the tyre load; `stiffness` scales the whole curve.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;

  // Curve value at |SLIP|, without the stiffness.
  float Evaluate(float slip) const;
};

// Suspension spring: `spring` (N/m), `damper` (N·s/m), `targetPosition` the rest point
// along the travel (0 = fully extended, 1 = fully compressed).
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
};

// The wheel's ground contact from the last physics step.
struct WheelHit {
  Vector3 point{0};        // contact on the ground (world)
  Vector3 normal{0};       // ground normal; zero without contact
  Vector3 forwardDir{0};   // rolling direction in the ground plane
  Vector3 sidewaysDir{0};  // to the wheel's right in the ground plane
  float force = 0;         // suspension force, the tyre load (N)
  // Longitudinal slip ratio: positive while braking (1 = locked), negative while the wheel
  // spins faster than the ground goes by.
  float forwardSlip = 0;
  // Lateral slip angle (radians), positive when the contact slides to the wheel's right.
  float sidewaysSlip = 0;
  Collider* collider = nullptr;  // what the wheel stands on
};

class WheelCollider : public Component {
 public:
  WheelCollider();
  WheelCollider(const WheelCollider& other);
  ~WheelCollider() override;

  // ---- settings, read every physics step ----
  Vector3 center{0};               // fully compressed wheel centre in the object's frame (m)
  float radius = 0.5f;             // m
  float suspensionDistance = 0.3f;  // travel from fully compressed to fully extended (m)
  JointSpring suspensionSpring{35000, 4500, 0.5f};
  // Where tyre forces act: this far above the contact along the suspension (m); 0 = contact.
  float forceAppPointDistance = 0;
  float mass = 20;               // kg; with the radius gives the inertia ½·m·r²
  float wheelDampingRate = 0.25f;  // N·m per rad/s of spin
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
  // Steepest ground the wheel stands on (degrees from level, against the world's up): the ray
  // passes through steeper faces, so a wheel pressed against a wall does not climb it.
  float maxSlope = 60;

  // ---- inputs, written by the vehicle ----
  float motorTorque = 0;  // N·m, positive drives forwards
  float brakeTorque = 0;  // N·m, >= 0; slows the spin to 0, never reverses it
  float steerAngle = 0;   // degrees about the object's up axis, positive = right

  // ---- results of the last physics step ----
  bool isGrounded() const;
  float rpm() const;          // spin, revolutions per minute, positive rolling forwards
  float sprungMass() const;   // share of the body's mass this wheel carries (kg)
  // Fills HIT and returns true while the wheel touches the ground; otherwise clears it.
  bool GetGroundHit(WheelHit& hit) const;
  // Wheel centre and rotation (steer and spin included) for placing the wheel model.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // The same in the frame of this object's parent, for a model that shares the parent: no
  // world matrices on the way. The suspension travel is taken in that frame's units, so it
  // matches the world pose while the parent's scale is 1.
  void GetLocalPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Backend state; not for game code.
  WheelState* state() const { return state_.get(); }

 private:
  float Extension() const;  // of the suspension below the mount (m)
  Quaternion SteerAndSpin() const;

  std::unique_ptr<WheelState> state_;
};

}  // namespace dm
