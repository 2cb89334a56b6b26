// Wheels: suspension set-up, the particle copies of the surface table, and the per-frame
// skid update (penalty flag, smoke, skid marks, skid sound).
#include "race/wheels.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/instance_map.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/skid_marks.h"
#include "race/surface_manager.h"

namespace dm {

void Wheels::SetupWheelCollider(float mass, float spring, float damper) {
  if (!wheelCollider) wheelCollider = GetComponent<WheelCollider>();
  if (!wheelCollider) return;
  wheelCollider->suspensionSpring.spring = spring;
  wheelCollider->suspensionSpring.damper = damper;
  wheelCollider->mass = mass;
  wheelCollider->wheelDampingRate = 1;
}

void Wheels::Start() {
  SurfaceManager* table = GameObject::FindObjectOfType<SurfaceManager>();
  if (!table) return;
  surfaceManager = table;
  if (!wheelCollider) wheelCollider = GetComponent<WheelCollider>();
  skidmarks = SkidMarks::instance ? SkidMarks::instance.Get() : GameObject::FindObjectOfType<SkidMarks>();
  if (auto* source = GetComponent<AudioSource>()) {
    source->spatialBlend = 1;
    source->loop = true;
    skidAudioSource = source;
  }

  // One smoke copy per template and wheel, whatever lists the template appears in.
  auto copyTemplates = [this](const std::vector<SurfaceManager::Surface>& surfaces) {
    for (const auto& surface : surfaces) {
      if (!surface.skidParticle) continue;
      const GameObject* original = surface.skidParticle->gameObject();
      const std::string copyName = original->name() + "(Clone)";
      if (std::find(wheelParticleChildren.begin(), wheelParticleChildren.end(), copyName) !=
          wheelParticleChildren.end()) {
        continue;
      }
      GameObject* copy = Instantiate(original, transform()->position(), Quat::identity, transform());
      if (!copy) continue;
      copy->SetName(copyName);
      if (auto* particles = copy->GetComponent<ParticleSystem>()) particles->SetEmission(false);
      copy->SetActive(true);  // templates wait inactive in the scene; the copy must run
      wheelParticleChildren.push_back(copyName);
    }
  };
  copyTemplates(table->terrainSurfaces);
  copyTemplates(table->physicMaterialSurfaces);

  if (transform()->childCount() > 0) {
    particleToEmit = transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
  }
}

void Wheels::Update() {
  if (!surfaceManager) return;
  if (skidAudioSource && !skidAudioSource->isPlaying()) skidAudioSource->Play();

  if (wheelCollider) {
    wheelCollider->GetGroundHit(wheelHit);
  } else {
    wheelHit = WheelHit{};
  }
  // Both flags follow the contact of this frame: one touch of gravel must not leave skid
  // marks on, and drift points blocked, for the rest of the race.
  const bool marked = wheelHit.collider && wheelHit.collider->sharedMaterial();
  useSkidmarks = marked;
  wheelOnPenaltySurface = marked;
  Emit();
}

void Wheels::Emit() {
  const bool grounded = wheelCollider && wheelCollider->isGrounded();
  if (shouldEmit && grounded) {
    if (particleToEmit) particleToEmit->Emit(1);
    if (skidmarks) {
      if (useSkidmarks) {
        // Laid a step ahead so the mark stays under the wheel as it is drawn.
        Rigidbody* body = wheelCollider->attachedRigidbody();
        const Vector3 velocity = body ? body->velocity() : Vector3(0);
        lastSkid = skidmarks->AddSkidMark(wheelHit.point + velocity * Time::fixedDeltaTime(), wheelHit.normal,
                                          kSkidMarkIntensity, lastSkid);
      } else {
        lastSkid = -1;
      }
    }
    if (skidAudioSource) {
      skidAudioSource->volume = std::abs(wheelHit.sidewaysSlip) + std::abs(wheelHit.forwardSlip) + 0.5f;
    }
  } else {
    lastSkid = -1;
    if (skidAudioSource) skidAudioSource->volume = std::max(0.0f, skidAudioSource->volume - Time::deltaTime());
  }
}

}  // namespace dm

namespace dm {

void Wheels::RemapReferences(const InstanceMap& map) {
  wheelCollider = map.Map(wheelCollider);
  skidAudioSource = map.Map(skidAudioSource);
  particleToEmit = map.Map(particleToEmit);
}

}  // namespace dm
