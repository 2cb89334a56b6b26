// Wheels: the companion of each physics wheel. Produces its skid effects (smoke, skid marks,
// skid sound) and reports whether it stands on a penalty surface.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/wheel_collider.h"

namespace dm {

class AudioSource;
class ParticleSystem;
class SkidMarks;
class SurfaceManager;

class Wheels : public Component {
 public:
  static constexpr float kSkidMarkIntensity = 0.5f;

  // Without a surface table in the scene the wheel makes no effects and reports no penalty.
  Ref<SurfaceManager> surfaceManager;
  Ref<WheelCollider> wheelCollider;
  WheelHit wheelHit;  // the contact read this frame; its collider is valid for this frame only
  Ref<SkidMarks> skidmarks;
  int lastSkid = -1;  // section this wheel laid last, -1 for none
  Ref<AudioSource> skidAudioSource;
  bool shouldEmit = false;  // written by the vehicle controller every frame
  bool wheelOnPenaltySurface = false;  // the wheel stands on a surface with a physics material now
  Ref<ParticleSystem> particleToEmit;
  bool useSkidmarks = false;  // skid marks are laid: the same surface test as the penalty flag
  std::vector<std::string> wheelParticleChildren;

  Wheels() = default;
  Wheels(const Wheels&) = default;

  // Suspension spring and damper (the target position stays), wheel mass, damping rate 1.
  void SetupWheelCollider(float mass, float spring, float damper);
  void Emit();

  void RemapReferences(const InstanceMap& map) override;
  void Start() override;
  void Update() override;
};

}  // namespace dm
