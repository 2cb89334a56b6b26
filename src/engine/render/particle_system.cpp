// Particle simulation: emission by rate and burst, ageing, motion, colour and size over life.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/render/component_registry.h"

namespace dm {
namespace {
using Registry = detail::ComponentRegistry<ParticleSystem>;
constexpr float kGravity = 9.81f;
constexpr int kHardParticleCap = 100000;

// Steps the caller's state in place and keeps its top 24 bits, the most a float holds exactly, so
// the result lies in [0, 1) and can't round up to 1. A state of 0 would stay 0 under the shifts,
// which is why callers seed it non-zero.
float Next01(std::uint32_t& s) {
  // xorshift32: small, fast and good enough for where sparks fly.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}
}  // namespace

float ParticleSystem::Range::Pick(std::uint32_t& state) const { return min + (max - min) * Next01(state); }

// Copies the settings only. Live particles, play state and the random state keep their defaults,
// so a copy starts empty and gets its own seed in OnEnable.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      playOnAwake(o.playOnAwake),
      loop(o.loop),
      duration(o.duration),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startRotation(o.startRotation),
      startColor(o.startColor),
      endColor(o.endColor),
      endSizeScale(o.endSizeScale),
      emissionRate(o.emissionRate),
      emissionEnabled(o.emissionEnabled),
      maxParticles(o.maxParticles),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      shape(o.shape),
      coneAngle(o.coneAngle),
      shapeRadius(o.shapeRadius),
      simulationSpace(o.simulationSpace),
      material(o.material) {}

void ParticleSystem::OnEnable() {
  Registry::Add(this);
  autoPlayPending_ = true;
  // Seeded once: enabling again continues the same random stream. Mixing in the instance id gives
  // systems under one engine seed different streams.
  if (rng_ == 0) {
    rng_ = Random::seed() ^ static_cast<std::uint32_t>(GetInstanceID() * 2654435761u);
    if (rng_ == 0) rng_ = 0x9e3779b9u;
  }
}

void ParticleSystem::OnDisable() {
  Registry::Remove(this);
  particles_.clear();
  playing_ = false;
  paused_ = false;
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry::List(); }

// Resuming from a pause keeps the cycle time and the owed fraction; starting from stopped resets
// both. Clearing autoPlayPending_ here and in Stop lets an explicit call before the first update
// override playOnAwake.
void ParticleSystem::Play() {
  autoPlayPending_ = false;
  if (paused_) {
    paused_ = false;
    return;
  }
  if (!playing_) {
    cycleTime_ = 0;
    emitCarry_ = 0;
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  autoPlayPending_ = false;
  playing_ = false;
  paused_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  const int cap = std::clamp(maxParticles, 0, kHardParticleCap);
  // With a cap of 1000 and 990 alive, a request for 50 spawns 10. At or over the cap the count is
  // zero or negative and the loop does nothing.
  count = std::min(count, cap - particleCount());
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // Emit can run before OnEnable has seeded the state.
  if (rng_ == 0) rng_ = 0x9e3779b9u;
  Vector3 dir = Vec3::forward;
  Vector3 offset{0};
  switch (shape) {
    case Shape::Cone: {
      // Uniform over the spherical cap of half-angle coneAngle about +z.
      const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 90.0f) * Maths::Deg2Rad);
      // Equal steps in z cover equal areas of a sphere, so z is drawn evenly from [cosMax, 1];
      // drawing the angle evenly would crowd the axis. At 25 degrees cosMax is about 0.906.
      const float cz = 1 - Next01(rng_) * (1 - cosMax);
      const float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
      const float phi = Next01(rng_) * 2 * Maths::PI;
      dir = {sz * std::cos(phi), sz * std::sin(phi), cz};
      // The square root spreads births evenly over the disc; without it they would bunch at the
      // centre.
      const float r = shapeRadius * std::sqrt(Next01(rng_));
      const float a = Next01(rng_) * 2 * Maths::PI;
      offset = {r * std::cos(a), r * std::sin(a), 0};
      break;
    }
    case Shape::Sphere:
    case Shape::Point: {
      const float z = Next01(rng_) * 2 - 1;
      const float phi = Next01(rng_) * 2 * Maths::PI;
      const float s = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {s * std::cos(phi), s * std::sin(phi), z};
      // The cube root does the same for a ball's volume. Offset and direction share a line, so
      // particles move straight outward for a positive speed.
      if (shape == Shape::Sphere) offset = dir * (shapeRadius * std::cbrt(Next01(rng_)));
      break;
    }
  }
  Particle p;
  // The floor keeps age / lifetime in Simulate from dividing by zero.
  p.lifetime = std::max(0.001f, startLifetime.Pick(rng_));
  p.size = p.bornSize = std::max(0.0f, startSize.Pick(rng_));
  p.rotation = startRotation.Pick(rng_);
  p.color = p.bornColor = startColor;
  const float speed = startSpeed.Pick(rng_);
  if (simulationSpace == Space::World) {
    const Transform* t = transform();
    p.position = t->TransformPoint(offset);
    // Rotation only, so the emitter's scale changes where particles are born but not their speed.
    p.velocity = t->rotation() * dir * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (playOnAwake) Play();
  }
  Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  Vector3 gravity = Vec3::down * (kGravity * gravityModifier);
  // Local particles move in the emitter's axes, so world down is turned into them; otherwise a
  // tilted emitter would tilt gravity.
  if (simulationSpace == Space::Local && transform()) gravity = transform()->InverseTransformDirection(gravity);
  // The clamp stops a long step from reversing velocity: drag 0.5 over 0.1 s keeps 0.95, while
  // drag 1 over 2 s keeps 0.
  const float keep = std::clamp(1 - drag * dt, 0.0f, 1.0f);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Fills the gap with the last particle instead of shifting the rest, so order isn't kept.
      // The index stays put because the moved particle hasn't been stepped yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.color = Color::Lerp(p.bornColor, endColor, t);
    p.size = p.bornSize * Maths::Lerp(1, endSizeScale, t);
    ++i;
  }
  if (!isEmitting()) return;
  cycleTime_ += dt;
  float emitTime = dt;
  if (!loop && cycleTime_ > duration) {
    // Only the part of the step inside the duration emits: with a duration of 5, a 0.02 s step
    // ending at 5.01 emits for 0.01 s.
    emitTime = std::max(0.0f, dt - (cycleTime_ - duration));
    playing_ = false;
  }
  // Carries the fraction between steps so low rates still emit: 10 per second at 0.016 s adds 0.16
  // a step, giving one particle on the seventh (1.12) and leaving 0.12.
  emitCarry_ += std::max(0.0f, emissionRate) * emitTime;
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  // Runs after the ageing loop, so new particles start at age 0, and after playing_ may have been
  // cleared, which Emit doesn't check.
  Emit(n);
}

}  // namespace dm
