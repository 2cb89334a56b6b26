// Slip-based tyre forces and wheel spin: the friction curve, combined slip, the sub-stepped
// spin and the clamp that keeps a step's impulse from overshooting the slip.
#include "engine/physics/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

// The curve and the brake as inline helpers: the spin loop calls them forty times per
// wheel and step, and a call each time costs more than the arithmetic.
inline float CurveValue(const WheelFrictionCurve& c, float slip) {
  float s = std::fabs(slip);
  if (c.extremumSlip <= 0) return c.asymptoteValue;
  if (s <= c.extremumSlip) {
    float t = s / c.extremumSlip;
    return c.extremumValue * t * (2 - t);
  }
  if (s >= c.asymptoteSlip) return c.asymptoteValue;
  float u = (s - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
  return c.extremumValue + (c.asymptoteValue - c.extremumValue) * u * u * (3 - 2 * u);
}

// Towards 0 by DW, never past it.
inline float BrakeSpin(float omega, float dw) {
  if (std::fabs(omega) <= dw) return 0;
  return omega > 0 ? omega - dw : omega + dw;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const { return CurveValue(*this, slip); }

float TyreModel::ApplyBrake(float omega, float torque, float inertia, float h) {
  if (torque <= 0) return omega;
  return BrakeSpin(omega, torque * h / inertia);
}

TyreModel::Result TyreModel::Solve(const Wheel& w, const Contact& c, float& omega, float dt) {
  const WheelFrictionCurve& fwd = *w.forward;
  const WheelFrictionCurve& side = *w.sideways;
  // The spin in a local: written through the reference, each sub-step would read the
  // wheel's values again from memory the write might have changed.
  float spin = omega;
  const float vAbs = std::max(std::fabs(c.vx), kMinSpeed);
  // atan2 of a positive x is the arctangent of |y|/x with y's sign; so written it skips
  // atan2's sorting of zeros, infinities and quadrants (the same bits: tested).
  const float alpha = std::copysign(std::atan(std::fabs(c.vy) / vAbs), c.vy);
  const float xeF = std::max(fwd.extremumSlip, 1e-4f);
  const float xeS = std::max(side.extremumSlip, 1e-4f);
  const float sy = alpha / xeS;
  const float h = dt / kSubsteps;
  const float invI = 1 / w.inertia;
  const float r = w.radius;
  // Effective mass of the rolling direction: the body's share and the wheel's I/r² in series.
  const float mEffX = 1 / (1 / c.massShare + r * r * invI);
  const float loadF = c.load * fwd.stiffness;
  const float loadS = c.load * side.stiffness;

  const bool braked = w.brakeTorque > 0;
  const float brakeStep = braked ? w.brakeTorque * h / w.inertia : 0.0f;

  // Reciprocals taken once: the loop below multiplies where it would divide.
  const float perSlipSpeed = 1 / (vAbs * xeF);
  const float limitPerSlipSpeed = mEffX / h;

  // The body's velocity is held over the sub-steps; only the spin moves.
  float fxSum = 0, fySum = 0;
  for (int k = 0; k < kSubsteps; ++k) {
    float slipV = c.vx - spin * r;
    float sx = slipV * perSlipSpeed;
    float s = std::sqrt(sx * sx + sy * sy);
    float fx = 0, fy = 0;
    if (s > 1e-6f) {
      const float perS = 1 / s;
      fx = -loadF * CurveValue(fwd, s * xeF) * sx * perS;
      fy = -loadS * CurveValue(side, s * xeS) * sy * perS;
    }
    float limit = std::fabs(slipV) * limitPerSlipSpeed;
    fx = std::clamp(fx, -limit, limit);
    spin += h * (w.motorTorque - fx * r - w.dampingRate * spin) * invI;
    if (braked) spin = BrakeSpin(spin, brakeStep);
    fxSum += fx;
    fySum += fy;
  }
  Result out;
  out.fx = fxSum / kSubsteps;
  float limitY = std::fabs(c.vy) * c.massShare / dt;
  out.fy = std::clamp(fySum / kSubsteps, -limitY, limitY);
  omega = spin;
  out.forwardSlip = (c.vx - spin * r) / vAbs;
  out.sidewaysSlip = alpha;
  return out;
}

void TyreModel::SpinFree(const Wheel& w, float& omega, float dt) {
  const float h = dt / kSubsteps;
  const float invI = 1 / w.inertia;
  for (int k = 0; k < kSubsteps; ++k) {
    omega += h * (w.motorTorque - w.dampingRate * omega) * invI;
    omega = ApplyBrake(omega, w.brakeTorque, w.inertia, h);
  }
}

}  // namespace dm
