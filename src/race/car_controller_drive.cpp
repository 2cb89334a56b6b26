// Car_Controller, the physics step: drive, brake, steering help, traction, slipstream, nitro,
// speed limiter, down-force, anti-roll bars with the turning assist, and the velocity direction.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/ghost_vehicle.h"
#include "race/replay_manager.h"

namespace dm {

namespace {
constexpr float kReverseForwardSpeed = 0.01f;  // m/s forwards up to which the brake backs up
constexpr float kHandbrakeCutIn = 0.1f;        // handbrake from which the service brake is off
constexpr float kCoastForce = 250;             // N against the rolling direction with no input
constexpr float kCoastMinSpeed = 1;            // m/s below which coasting stops pushing
constexpr float kBrakeLightInput = 0.3f;
constexpr float kSteerHelperMaxJump = 10;      // degrees of heading change a step may carry over
constexpr float kNitroBlurAmount = 0.55f;
constexpr float kNitroSoundPitch = 1.5f;
constexpr float kTurnAssistTorque = 5000;      // N·m at full steer and throttle, for the reference mass
constexpr float kTurnAssistMinSpeed = 5;       // display speed
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTurnAssistReferenceMass = 1900;  // kg: a heavier truck gets more, a lighter less
}  // namespace

WheelCollider* Car_Controller::DrivenWheel(int side) const {
  const int index = (_propulsion == Propulsion::FWD ? 0 : 2) + side;
  return wheelcolliderList[index].Get();
}

WheelCollider* Car_Controller::UndrivenWheel(int side) const {
  const int index = (_propulsion == Propulsion::FWD ? 2 : 0) + side;
  return wheelcolliderList[index].Get();
}

void Car_Controller::SetDrivenMotorTorque(float torque) {
  DrivenWheel(0)->motorTorque = torque;
  DrivenWheel(1)->motorTorque = torque;
}

void Car_Controller::FixedUpdate() {
  if (!ready_) return;
  Drive();
  SpeedLimiter();
  ApplyDownforce();
  StabilizerBars();
  velocityDir = CalculateVelocityDirection();
}

void Car_Controller::Drive() {
  if (!controllable) return;

  // The step reads the speed from the body now: the frame's `currentSpeed` is as old as the
  // last frame, which would make the physics depend on the frame rate.
  const float speed = CalculateSpeed();
  if (speed <= speedLimit) {
    SetDrivenMotorTorque(reversing ? -engineTorque * brakeInput : engineTorque * motorInput);
  }
  Brake();
  SteerHelper();
  Traction();

  currentSteerAngle = SteerLockAt(speed);
  const float steer = Maths::Clamp(currentSteerAngle * steerInput, -maxSteerAngle, maxSteerAngle);
  wheelcolliderList[0]->steerAngle = steer;
  wheelcolliderList[1]->steerAngle = steer;

  if (brakeInput > 0 && velocityDir.z <= kReverseForwardSpeed) {
    reversing = true;
    speedLimit = maxReverseSpeed;
  } else {
    reversing = false;
    speedLimit = topSpeed;
  }

  // The cab's steering wheel is only drawn, and a headless run draws nothing.
  if (steeringWheel && !Application::isHeadless()) {
    const Quaternion target =
        transform()->rotation() * Quat::Euler(10, 0, -2 * wheelcolliderList[0]->steerAngle);
    Transform* wheel = steeringWheel->transform();
    wheel->SetRotation(Quat::Lerp(wheel->rotation(), target, 5 * Time::fixedDeltaTime()));
  }

  if (speed < speedLimit && motorInput > 0) rigid->AddForce(transform()->forward() * boost);

  if (enableSlipstream) Slipstream();
  if (enableNitro) Nitro();
}

void Car_Controller::Brake() {
  const Vector3 forward = transform()->forward();
  if (!reversing && brakeInput > 0 && handbrakeInput < kHandbrakeCutIn) {
    rigid->AddForce(-forward * brakeForce);
    for (int side = 0; side < 2; ++side) {
      DrivenWheel(side)->brakeTorque = brakeInput * brakeTorque;
      DrivenWheel(side)->motorTorque = 0;
      // The undriven axle has no service brake; on a front-driven truck that is the rear,
      // which would otherwise keep the last handbrake torque once the handbrake is let go.
      UndrivenWheel(side)->brakeTorque = 0;
    }
  } else {
    for (auto& wheel : wheelcolliderList) wheel->brakeTorque = 0;
  }

  if (handbrakeInput > 0) {
    wheelcolliderList[2]->brakeTorque = handbrakeInput * handbrakeTourque;
    wheelcolliderList[3]->brakeTorque = handbrakeInput * handbrakeTourque;
  }

  if (motorInput == 0 && brakeInput == 0 && Vec3::Magnitude(rigid->velocity()) > kCoastMinSpeed) {
    const bool rollingForwards = velocityDir.z >= kReverseForwardSpeed;
    rigid->AddForce(forward * (rollingForwards ? -kCoastForce : kCoastForce));
  }

  if (brakelightGroup) brakelightGroup->SetActive(brakeInput > kBrakeLightInput);
}

void Car_Controller::SteerHelper() {
  for (auto& wheel : wheelcolliderList) {
    WheelHit hit;
    wheel->GetGroundHit(hit);
    if (hit.normal == Vec3::zero) return;  // airborne: neither help nor heading update
  }
  // The heading alone: the other two Euler angles would be thrown away.
  const float yaw = Quat::Yaw(transform()->rotation());
  // A jump of 10 degrees or more (a wrap from 359 to 0, a respawn) is not a turn.
  if (std::abs(currentRotation - yaw) < kSteerHelperMaxJump) {
    const float turn = (yaw - currentRotation) * steerHelper * 0.5f;
    rigid->SetVelocity(Quat::AngleAxis(turn, Vec3::up) * rigid->velocity());
  }
  currentRotation = yaw;
}

void Car_Controller::Traction() {
  DrivenWheel(0)->sidewaysFriction.stiffness = 1 + traction;
  DrivenWheel(1)->sidewaysFriction.stiffness = 1 + traction;
}

void Car_Controller::Nitro() {
  const float dt = Time::fixedDeltaTime();
  if (usingNitro && nitroCapacity > 0 && motorInput > 0) {
    RaceDisplay* display = RaceDisplay::instance.Get();
    if (display) display->ZeroNitro = true;
    topSpeed = nitroTopSpeed;
    nitroCapacity = Maths::MoveTowards(nitroCapacity, 0, nitroDepletionRate * dt);
    rigid->AddForce(transform()->forward() * nitroStrength, ForceMode::Acceleration);

    if (!IsAi && display) {
      if (display->MotionObject) display->MotionObject->blurAmount = kNitroBlurAmount;
      const bool replayPlaying =
          ReplayManager::instance && ReplayManager::instance->replayState == ReplayManager::ReplayState::Playing;
      const GhostVehicle* ghost = GetComponent<GhostVehicle>();
      if (!replayPlaying && !(ghost && ghost->play) && display->AirEffect) display->AirEffect->SetActive(true);
    }
    if (nitroAudioSource) {
      if (!nitroAudioSource->isPlaying()) nitroAudioSource->Play();
      nitroAudioSource->volume = Maths::Lerp(nitroAudioSource->volume, 1, 2 * dt);
      nitroAudioSource->pitch = Maths::Lerp(nitroAudioSource->pitch, kNitroSoundPitch, 2 * dt);
    }
    if (nitroGroup) {
      for (Transform* child : nitroGroup->transform()->children()) {
        if (auto* flames = child->gameObject()->GetComponent<ParticleSystem>()) flames->Emit(1);
      }
    }
  } else {
    if (nitroAudioSource) {
      nitroAudioSource->volume = Maths::Lerp(nitroAudioSource->volume, 0, 2 * dt);
      nitroAudioSource->pitch = Maths::Lerp(nitroAudioSource->pitch, 1, 2 * dt);
    }
    topSpeed = topspeedCache;
    if (!usingNitro && nitroRegenerationRate > 0) {
      nitroCapacity = Maths::MoveTowards(nitroCapacity, 1, nitroRegenerationRate * dt);
    }
  }
}

void Car_Controller::SpeedLimiter() {
  if (CalculateSpeed() <= speedLimit) return;
  const Vector3 direction = Vec3::Normalized(rigid->velocity());
  rigid->SetVelocity(direction * (speedLimit / SpeedFactor()));
  SetDrivenMotorTorque(0);
}

void Car_Controller::ApplyDownforce() {
  rigid->AddForce(-transform()->up() * downforce * Vec3::Magnitude(rigid->velocity()));
}

void Car_Controller::StabilizerBars() {
  const Transform* body = transform();
  const bool unscaled = body->lossyScale() == Vector3(1);
  const Vector3 bodyPosition = body->position();
  const Quaternion bodyRotation = body->rotation();
  // Each wheel's mount (its object's origin and up axis) and its suspension travel: 0 fully
  // compressed, 1 fully extended or in the air. A wheel hung straight from the unscaled truck
  // (as built) is placed from its local pose, with no wheel matrix and inverse on the way.
  struct Bar {
    Vector3 position, up;
    float travel = 1;
    bool grounded = false;
  };
  auto measure = [&](const WheelCollider& wheel) {
    Bar bar;
    const Transform* t = wheel.transform();
    const bool hungFromTruck = unscaled && t->parent() == body && t->localScale() == Vector3(1);
    if (hungFromTruck) {
      bar.position = bodyPosition + bodyRotation * t->localPosition();
      bar.up = bodyRotation * (t->localRotation() * Vec3::up);
    } else {
      bar.position = t->position();
      bar.up = t->up();
    }
    WheelHit hit;
    bar.grounded = wheel.GetGroundHit(hit);
    if (!bar.grounded || wheel.suspensionDistance <= 0) return bar;
    // The contact's height in the wheel's frame, below the fully compressed centre.
    const float height = hungFromTruck ? glm::dot(bar.up, hit.point - bar.position)
                                       : t->InverseTransformPoint(hit.point).y;
    bar.travel = (-(height - wheel.center.y) - wheel.radius) / wheel.suspensionDistance;
    return bar;
  };
  bool rearGrounded = true;
  for (int left : {0, 2}) {
    const Bar l = measure(*wheelcolliderList[left]);
    const Bar r = measure(*wheelcolliderList[left + 1]);
    const float antiRollForce = (l.travel - r.travel) * antiRollAmount;
    if (l.grounded) rigid->AddForceAtPosition(l.up * -antiRollForce, l.position);
    if (r.grounded) rigid->AddForceAtPosition(r.up * antiRollForce, r.position);
    rearGrounded = l.grounded && r.grounded;
  }
  // Turning assist under throttle, once the rear axle has grip.
  if (rearGrounded && CalculateSpeed() > kTurnAssistMinSpeed) {
    rigid->AddRelativeTorque(Vector3(0, steerInput * motorInput * TurnAssistTorque(), 0));
  }
}

float Car_Controller::SteerLockAt(float speed) const {
  // Less lock as the speed rises: full at rest, half from twice the top speed up.
  const float t = topSpeed > 0 ? Maths::Clamp01(speed / (2 * topSpeed)) : 1.0f;
  return maxSteerAngle + (maxSteerAngle * 0.5f - maxSteerAngle) * t;
}

float Car_Controller::TurnAssistTorque() const {
  if (!turnAssistToSteer) return kTurnAssistTorque;
  // Up to the yaw rate the steering asks (speed x tan(lock) / wheelbase), fading to nothing
  // there: a fixed torque at full lock in a slow hairpin spun trucks nobody catches. Scaled by
  // the mass, so every truck answers it alike.
  const float lock = std::min(SteerLockAt(CalculateSpeed()) * std::fabs(steerInput), maxSteerAngle) / kDegreesPerRadian;
  // A wheel hung straight from the truck stands at its local position in the truck's frame.
  auto alongTruck = [this](const WheelCollider& wheel) {
    const Transform* t = wheel.transform();
    return t->parent() == transform() ? t->localPosition().z : transform()->InverseTransformPoint(t->position()).z;
  };
  const float wheelbase = std::fabs(alongTruck(*wheelcolliderList[0]) - alongTruck(*wheelcolliderList[2]));
  const Vector3 local = transform()->InverseTransformDirection(rigid->velocity());
  if (lock <= 0 || wheelbase <= 0 || local.z <= 0) return 0;
  const float asked = local.z * std::tan(lock) / wheelbase;  // rad/s
  const float turning = transform()->InverseTransformDirection(rigid->angularVelocity()).y * (steerInput >= 0 ? 1.0f : -1.0f);
  return kTurnAssistTorque * (rigid->mass() / kTurnAssistReferenceMass) * Maths::Clamp01(1 - turning / asked);
}

Vector3 Car_Controller::CalculateVelocityDirection() const {
  return transform()->InverseTransformDirection(rigid->velocity());
}

}  // namespace dm
