// Ray-cast suspension, sprung masses by the lever rule, the tyre, the bump stop and the
// sticky mode that holds a stopped, braked truck on a slope.
#include "engine/physics/wheel_solver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tyre_model.h"
#include "engine/physics/wheel_collider.h"

namespace dm {
namespace {

// Turns each wheel's ray hit into a force on its body, once per step. SolveBody places all mounts
// and casts their rays together, then counts the grounded and braked wheels and splits the mass,
// and only then works out forces, because a wheel's share depends on the others. Spin, spin angle
// and sticky time live in WheelState and carry over between steps, while the scratch arrays,
// indexed by wheel, are refilled for each body. Body velocities are read once at the start, so the
// wheels of a body all work from the same motion.
constexpr float kTwoPi = 6.28318531f;
constexpr float kBumpStopGain = 0.2f;  // share of a too-deep compression removed per step

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// The spin angle kept within a turn. fmod returns an angle already inside unchanged, so it is
// called only for one that has gone round.
float AdvanceSpin(float angle, float omega, float dt) {
  const float next = angle + omega * dt;
  return std::fabs(next) < kTwoPi ? next : std::fmod(next, kTwoPi);
}

}  // namespace

// Starts from an even split and adds the smallest correction that brings the moments about the
// centre of mass to zero. For 1000 kg on two wheels at z = 1 and z = -3, lambda[0] and lambda[2]
// both come to 125, giving 750 and 250 kg, and 750·1 = 250·3.
void WheelSolver::SprungMasses(const Vector3* pos, int n, float mass, float* out) {
  if (n <= 0) return;
  const float even = mass / n;
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  for (int i = 0; i < n; ++i) {
    sx += pos[i].x, sz += pos[i].z;
    sxx += pos[i].x * pos[i].x, szz += pos[i].z * pos[i].z, sxz += pos[i].x * pos[i].z;
  }
  // Minimum-norm correction d = Aᵀλ of the even split, with (A·Aᵀ)λ = b.
  const glm::dmat3 a(double(n), sx, sz, sx, sxx, sxz, sz, sxz, szz);  // symmetric: rows read as columns
  const glm::dvec3 b(0, -even * sx, -even * sz);
  glm::dvec3 lambda(0);
  if (std::fabs(glm::determinant(a)) > 1e-6) {
    lambda = glm::inverse(a) * b;
  } else {
    // Wheels in a line (a bike) balance along it only.
    double d2 = n * szz - sz * sz;
    if (std::fabs(d2) > 1e-6) {
      lambda[0] = (-sz * b[2]) / d2;
      lambda[2] = (n * b[2]) / d2;
    }
  }
  float total = 0;
  for (int i = 0; i < n; ++i) {
    // A wheel cannot carry negative mass, so such a share becomes 0. The sum may then exceed the
    // mass, which is why the shares are scaled back to it below; after that the moments balance
    // only approximately.
    out[i] = std::max(0.0f, float(even + lambda[0] + lambda[1] * pos[i].x + lambda[2] * pos[i].z));
    total += out[i];
  }
  for (int i = 0; i < n; ++i) out[i] = total > 0 ? out[i] * mass / total : even;
}

void WheelSolver::Run(PhysicsWorld& world, float dt) {
  size_t solved = 0;
  for (BodyState* b : world.bodies()) {
    if (!b->inWorld || b->wheels.empty() || b->owner->isKinematic()) continue;
    // A memo met by another body than last step only misses: its keys are the inputs.
    if (solved == memos_.size()) memos_.emplace_back();
    SolveBody(world, *b, memos_[solved++], dt);
  }
  memos_.resize(solved);
  ground_.ForgetIdleBodies();
}

void WheelSolver::SolveBody(PhysicsWorld& world, BodyState& b, BodyMemo& memo, float dt) {
  btRigidBody* body = b.body.get();
  const btTransform& pose = body->getWorldTransform();
  const Quaternion bodyRot = FromBt(pose.getRotation());
  const Vector3 comWorld = FromBt(pose.getOrigin());
  const Vector3 objPos = comWorld - bodyRot * b.com;
  const Vector3 v = FromBt(body->getLinearVelocity());
  const Vector3 w = FromBt(body->getAngularVelocity());
  const float mass = b.owner->mass();
  const Vector3 worldGravity = PhysicsSettings::Get().gravity;
  const Vector3 gravity = b.owner->useGravity() ? worldGravity : Vector3(0);
  const float g = glm::length(gravity);
  // Slopes are measured against the world's up, whatever way the body leans.
  const Vector3 worldUp = glm::length(worldGravity) > 0 ? -Vec3::Normalized(worldGravity) : Vec3::up;
  const Transform* bodyTransform = b.owner->transform();
  const unsigned ignoreBit = 1u << LayerMask::kIgnoreCollision;

  const int n = static_cast<int>(b.wheels.size());
  mounts_.resize(n);
  locals_.resize(n);
  rays_.resize(n);
  memo.wheels.resize(n);

  // Pass 1: mounts and rays, then the ground under all of them at once.
  for (int i = 0; i < n; ++i) {
    WheelCollider* wc = b.wheels[i];
    Mount& m = mounts_[i];
    m.state = wc->state();
    Vector3 lp;
    Quaternion lq;
    RelativePose(wc->transform(), bodyTransform, lp, lq);
    const Vector3 mount = lp + lq * wc->center;  // in the body's frame
    locals_[i] = mount - b.com;
    m.rotation = bodyRot * lq;
    m.up = m.rotation * Vec3::up;
    m.origin = objPos + bodyRot * mount;
    const float length = std::max(wc->suspensionDistance, 0.0f) + std::max(wc->radius, 0.01f);
    WheelGroundQuery::Ray& ray = rays_[i];
    ray.from = m.origin;
    ray.to = m.origin - m.up * length;
    ray.mask = static_cast<unsigned>(Physics::CollisionMask(std::clamp(wc->gameObject()->layer(), 0, 31))) & ~ignoreBit;
    WheelMemo& wm = memo.wheels[i];
    if (Bits(wc->maxSlope) != wm.maxSlopeBits) {
      wm.maxSlopeBits = Bits(wc->maxSlope);
      wm.minUpDot = std::cos(std::clamp(wc->maxSlope, 0.0f, 180.0f) * Maths::Deg2Rad);
    }
    ray.minUpDot = wm.minUpDot;
  }
  ground_.Cast(world.broadphase(), &b, rays_, worldUp, hits_);

  int grounded = 0, brakedGrounded = 0;
  for (int i = 0; i < n; ++i) {
    WheelCollider* wc = b.wheels[i];
    WheelState& s = *mounts_[i].state;
    const WheelGroundQuery::Hit& hit = hits_[i];
    const float travel = std::max(wc->suspensionDistance, 0.0f);
    const float length = travel + std::max(wc->radius, 0.01f);
    s.grounded = hit.found && hit.collider;
    if (s.grounded) {
      mounts_[i].rawCompression = length * (1 - hit.fraction);
      s.compression = std::clamp(mounts_[i].rawCompression, 0.0f, travel);
      s.point = hit.point;
      s.normal = hit.normal;
      s.groundTag = hit.tag;
      if (s.collider.Get() != hit.collider->owner) s.collider = hit.collider->owner;
      ++grounded;
      if (wc->brakeTorque > 0) ++brakedGrounded;
    } else {
      s.compression = 0;
      s.groundTag = nullptr;
      s.collider = nullptr;
    }
  }
  if (Bits(mass) != memo.massBits || memo.locals.size() != locals_.size() ||
      std::memcmp(memo.locals.data(), locals_.data(), locals_.size() * sizeof(Vector3)) != 0) {
    memo.massBits = Bits(mass);
    memo.locals = locals_;
    memo.sprung.resize(n);
    SprungMasses(memo.locals.data(), n, mass, memo.sprung.data());
  }

  // Pass 2: forces.
  for (int i = 0; i < n; ++i) {
    WheelCollider* wc = b.wheels[i];
    const Mount& m = mounts_[i];
    WheelState& s = *m.state;
    const float sprung = memo.sprung[i];
    s.sprungMass = sprung;
    TyreModel::Wheel tyre;
    tyre.radius = std::max(wc->radius, 0.01f);
    tyre.inertia = std::max(0.5f * wc->mass * tyre.radius * tyre.radius, 1e-3f);
    tyre.dampingRate = std::max(wc->wheelDampingRate, 0.0f);
    tyre.motorTorque = wc->motorTorque;
    tyre.brakeTorque = std::max(wc->brakeTorque, 0.0f);
    tyre.forward = &wc->forwardFriction;
    tyre.sideways = &wc->sidewaysFriction;
    if (!s.grounded) {
      TyreModel::SpinFree(tyre, s.omega, dt);
      s.point = s.normal = s.forwardDir = s.sidewaysDir = Vector3(0);
      s.force = s.forwardSlip = s.sidewaysSlip = 0;
      s.stickyTime = 0;
      s.spinAngle = AdvanceSpin(s.spinAngle, s.omega, dt);
      continue;
    }
    const Vector3 nrm = s.normal;
    // Contact velocity relative to the ground, the ground's own motion taken out.
    Vector3 vc = v + glm::cross(w, s.point - comWorld);
    btRigidBody* ground = nullptr;
    if (s.groundTag && s.groundTag->kind == ObjectTag::Kind::Body && s.groundTag->body->body) {
      ground = s.groundTag->body->body.get();
      vc -= FromBt(ground->getVelocityInLocalPoint(ToBt(s.point) - ground->getCenterOfMassPosition()));
    }
    // Suspension: preload, spring about the rest point, damper on the compression rate.
    const float travel = std::max(wc->suspensionDistance, 0.0f);
    const float rest = std::clamp(wc->suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
    const float closing = -glm::dot(vc, nrm);
    const float rate = closing / std::max(glm::dot(m.up, nrm), 0.1f);
    float fs = sprung * g + wc->suspensionSpring.spring * (s.compression - rest) + wc->suspensionSpring.damper * rate;
    fs = std::max(fs, 0.0f);
    float bump = 0;
    if (m.rawCompression >= travel && closing > 0) {
      bump = sprung * (closing + kBumpStopGain * (m.rawCompression - travel) / dt) / dt;
    }

    // Tyre frame in the ground plane.
    // glm's own turn: the axis is unit length already, which is all Quat::AngleAxis adds.
    WheelMemo& wm = memo.wheels[i];
    if (Bits(wc->steerAngle) != wm.steerBits) {
      wm.steerBits = Bits(wc->steerAngle);
      wm.steerTurn = glm::angleAxis(wc->steerAngle * Maths::Deg2Rad, Vec3::up);
    }
    const Quaternion steer = m.rotation * wm.steerTurn;
    Vector3 fwd = steer * Vec3::forward;
    fwd = Vec3::Normalized(fwd - nrm * glm::dot(fwd, nrm));
    const Vector3 side = glm::cross(nrm, fwd);
    TyreModel::Contact contact;
    contact.vx = glm::dot(vc, fwd);
    contact.vy = glm::dot(vc, side);
    contact.load = fs;
    contact.massShare = mass / std::max(grounded, 1);

    float speed = std::sqrt(contact.vx * contact.vx + contact.vy * contact.vy);
    s.stickyTime = (speed < TyreModel::kStickySpeed && wc->motorTorque == 0) ? s.stickyTime + dt : 0;
    float fx, fy;
    if (s.stickyTime >= TyreModel::kStickyTime) {
      // Stopped: impulses that leave the contact at rest at the end of the step, gravity
      // along the ground included, up to what the tyre and the brake can hold.
      const float gF = glm::dot(gravity, fwd), gS = glm::dot(gravity, side);
      float capS = wc->sidewaysFriction.stiffness * wc->sidewaysFriction.extremumValue * fs;
      fy = std::clamp(-(contact.vy + gS * dt) * contact.massShare / dt, -capS, capS);
      if (tyre.brakeTorque > 0) {
        float share = mass / std::max(brakedGrounded, 1);
        float capF = std::min(wc->forwardFriction.stiffness * wc->forwardFriction.extremumValue * fs,
                              tyre.brakeTorque / tyre.radius);
        fx = std::clamp(-(contact.vx + gF * dt) * share / dt, -capF, capF);
        s.omega = 0;
      } else {
        fx = 0;
        s.omega = contact.vx / tyre.radius;
      }
      s.forwardSlip = s.sidewaysSlip = 0;
    } else {
      TyreModel::Result r = TyreModel::Solve(tyre, contact, s.omega, dt);
      fx = r.fx;
      fy = r.fy;
      s.forwardSlip = r.forwardSlip;
      s.sidewaysSlip = r.sidewaysSlip;
    }
    s.force = fs;
    s.forwardDir = fwd;
    s.sidewaysDir = side;
    s.spinAngle = AdvanceSpin(s.spinAngle, s.omega, dt);

    const Vector3 at = s.point + m.up * wc->forceAppPointDistance;
    const Vector3 f = nrm * (fs + bump) + fwd * fx + side * fy;
    body->applyForce(ToBt(f), ToBt(at - comWorld));
    if (ground && !ground->isStaticOrKinematicObject()) {
      ground->applyForce(ToBt(-f), ToBt(at) - ground->getCenterOfMassPosition());
      ground->activate(true);
    }
  }
}

}  // namespace dm
