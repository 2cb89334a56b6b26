// The sound manager's positional one-shots.
#include "vehicle/sound_manager.h"

namespace dm {

void SoundManager::Awake() { instance = this; }

void SoundManager::PlayClip(const AudioClipPtr& clip, const Vector3& position, float volume, float minDistance) {
  GameObject* shot = GameObject::Create("One shot audio");
  shot->transform()->SetPosition(position);
  auto* source = shot->AddComponent<AudioSource>();
  source->playOnAwake = false;  // played here, once
  source->spatialBlend = 1;
  source->clip = clip;
  source->volume = volume;
  source->minDistance = minDistance;
  source->Play();
  Destroy(shot, clip ? clip->length() : 0.0f);
}

}  // namespace dm
