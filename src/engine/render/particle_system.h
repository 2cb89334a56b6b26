// ParticleSystem: camera-facing billboards with a lifetime, emitted continuously at a rate
// while emission is on, or in bursts with Emit(n). Simulated in Update on game time, so the
// particle count is the same with or without a renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

namespace dm {

class ParticleSystem : public Component {
 public:
  struct Range {
    float min = 0, max = 0;
    // Uniform in [min, max]. Effects draw from their own random stream (seeded from the
    // engine seed), so a burst of sparks never shifts the game's random sequence.
    float Pick(std::uint32_t& state) const;
  };
  enum class Shape { Point, Cone, Sphere };
  enum class Space { World, Local };

  struct Particle {
    Vector3 position{0};  // in the simulation space
    Vector3 velocity{0};
    Color color;
    float size = 1;
    float lifetime = 1;  // seconds in total
    float age = 0;
    float rotation = 0;  // degrees
    Color bornColor;     // start colour and size, for the change over the lifetime
    float bornSize = 1;
  };

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  // ---- settings ----
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;  // seconds of emission per cycle when not looping
  Range startLifetime{1, 1};
  Range startSpeed{5, 5};
  Range startSize{0.5f, 0.5f};
  Range startRotation{0, 0};
  Color startColor = Color::White();
  // Colour and size at the end of a particle's life, reached linearly from the start.
  Color endColor = {1, 1, 1, 0};
  float endSizeScale = 1;
  float emissionRate = 10;  // particles per second while emitting
  bool emissionEnabled = true;
  int maxParticles = 1000;
  float gravityModifier = 0;  // times 9.81 m/s² downwards
  float drag = 0;             // velocity lost per second, 0..1
  Shape shape = Shape::Cone;
  float coneAngle = 25;   // degrees about the object's forward
  float shapeRadius = 0;  // metres around the emitter where particles are born
  Space simulationSpace = Space::World;
  // Null: a soft white dot, alpha-blended. The texture is drawn over each billboard.
  MaterialPtr material;

  // ---- control ----
  // playOnAwake takes effect at the first update after the object is activated, so fields
  // set right after AddComponent still count.
  void Play();
  // Stops emitting; particles alive live out their lifetime unless CLEAR.
  void Stop(bool clear = false);
  void Pause();
  void Clear();
  // Emits COUNT particles now, whether playing or not (capped by maxParticles).
  void Emit(int count);
  void SetEmission(bool enabled) { emissionEnabled = enabled; }
  // Advances the simulation by SECONDS (Update does this with the frame's game time).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emissionEnabled; }
  bool IsAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<ParticleSystem*>& All();

 private:
  void Spawn();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float emitCarry_ = 0;   // fractional particles owed by the rate
  float cycleTime_ = 0;   // seconds into the current emission cycle
  std::uint32_t rng_ = 0;
  bool autoPlayPending_ = false;  // playOnAwake is decided at the first update after enabling
};

}  // namespace dm
