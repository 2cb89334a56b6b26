// The drift race's handling: slide grip on the rear axle and the hold of a counter-steered slide.
#include "race/drift_handling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race/car_controller.h"

namespace dm {
namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kMaxHeldAngle = 90;  // past this the truck is going round, not drifting
constexpr float kMinSteer = 0.05f;
constexpr float kTravelSpeed = 1;    // m/s below which there is no direction of travel
constexpr float kHandbrakeOn = 0.1f;
}  // namespace

void DriftHandling::CaptureBaseGrip(Car_Controller& car) {
  captured_ = true;
  baseTraction_ = car.traction;
  for (int i = 0; i < 2; ++i) baseForwardGrip_[i] = car.wheelcolliderList[2 + i]->forwardFriction.stiffness;
}

float DriftHandling::HoldAcceleration(float angle, float rate) const {
  const float side = angle > 0 ? 1.0f : -1.0f;
  // A positive angle has the nose left of the way the truck goes; a positive turn rate turns
  // it right. Taking out the swing keeps the slide from rocking into a spin.
  const float accel = holdDamping * rate - side * holdStrength * holdDamping * 0.25f * (holdAngle - std::abs(angle));
  return std::clamp(accel, -maxHoldAccel, maxHoldAccel);
}

void DriftHandling::FixedUpdate() {
  if (!car_) car_ = GetComponent<Car_Controller>();
  Car_Controller* car = car_.Get();
  if (!car || car->wheelcolliderList.size() != 4 || !car->wheelcolliderList[2] || !car->wheelcolliderList[3]) return;
  Rigidbody* body = car->rigid.Get();
  if (!body || body->isKinematic()) return;  // a replay or a ghost moves it, not its tyres
  if (!captured_) CaptureBaseGrip(*car);
  WheelCollider& rearLeft = *car->wheelcolliderList[2];
  WheelCollider& rearRight = *car->wheelcolliderList[3];

  WheelHit hit;
  rearLeft.GetGroundHit(hit);
  const float slip = std::abs(hit.sidewaysSlip);
  if (slip > enterSlip || car->handbrakeInput > kHandbrakeOn) {
    sliding = true;
    caughtFor_ = 0;
  } else if (sliding && slip < exitSlip) {
    caughtFor_ += Time::fixedDeltaTime();
    if (caughtFor_ >= exitSeconds) sliding = false;
  }
  car->traction = sliding ? slideTraction : baseTraction_;
  rearLeft.forwardFriction.stiffness = baseForwardGrip_[0] * (sliding ? slideForwardGrip : 1.0f);
  rearRight.forwardFriction.stiffness = baseForwardGrip_[1] * (sliding ? slideForwardGrip : 1.0f);

  const Vector3 velocity = body->velocity();
  const float speed = Vec3::Magnitude(velocity);
  const float angle = speed > kTravelSpeed ? Vec3::SignedAngle(transform()->forward(), velocity, Vec3::up) : 0.0f;
  const float rate = (angle - lastAngle_) / Time::fixedDeltaTime();
  lastAngle_ = angle;
  // Counter-steering: the front wheels turned towards the way the truck goes.
  const bool counterSteered = car->steerInput * angle > 0 && std::abs(car->steerInput) > kMinSteer;
  holding = sliding && counterSteered && car->motorInput > holdMinThrottle && speed > holdMinSpeed &&
            std::abs(angle) < kMaxHeldAngle && rearLeft.isGrounded() && rearRight.isGrounded();
  if (!holding) return;
  Vector3 spin = body->angularVelocity();
  spin.y += HoldAcceleration(angle, rate) * Time::fixedDeltaTime() / kDegreesPerRadian;
  body->SetAngularVelocity(spin);
}

}  // namespace dm
