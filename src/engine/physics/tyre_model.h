// The tyre: slips from the contact velocity and the wheel's spin, combined-slip forces from
// the friction curves, and the spin integrated in sub-steps. Pure arithmetic, no world.
#pragma once

#include "engine/physics/wheel_collider.h"

namespace dm {

struct TyreModel {
  static constexpr float kMinSpeed = 3;       // m/s: slips are measured against at least this
  static constexpr int kSubsteps = 10;        // spin sub-steps per physics step
  static constexpr float kStickySpeed = 0.3f;  // m/s: below this a wheel may stick
  static constexpr float kStickyTime = 0.25f;  // s below kStickySpeed before it sticks

  struct Wheel {
    float radius = 0.5f;
    float inertia = 2.5f;      // kg·m²
    float dampingRate = 0.25f;  // N·m per rad/s
    float motorTorque = 0;
    float brakeTorque = 0;
    const WheelFrictionCurve* forward = nullptr;
    const WheelFrictionCurve* sideways = nullptr;
  };
  struct Contact {
    float vx = 0;         // contact velocity along the rolling direction (m/s)
    float vy = 0;         // contact velocity to the wheel's right (m/s)
    float load = 0;       // tyre load (N)
    float massShare = 0;  // body mass per wheel on the ground (kg)
  };
  struct Result {
    float fx = 0, fy = 0;  // mean force on the body over the step (N)
    float forwardSlip = 0, sidewaysSlip = 0;
  };

  // One physics step of DT on the ground: updates OMEGA (rad/s) and returns the forces.
  static Result Solve(const Wheel& w, const Contact& c, float& omega, float dt);
  // One physics step of DT in the air.
  static void SpinFree(const Wheel& w, float& omega, float dt);
  // Brake torque as friction on the spin: towards 0 by at most TORQUE·H/INERTIA, never past it.
  static float ApplyBrake(float omega, float torque, float inertia, float h);
};

}  // namespace dm
