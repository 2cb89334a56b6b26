// The sound manager's volume, default sounds and positional one-shots.
#include "vehicle/sound_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/prefs/prefs.h"

namespace dm {

void SoundManager::Awake() {
  instance = this;
  audioSource = GetComponent<AudioSource>();
  SetVolume();
}

void SoundManager::Start() {
  if (musicStart == MusicStart::Immediate) StartMusic();
}

void SoundManager::SetVolume() { AudioListener::volume = Prefs::GetFloat("MasterVolume", 1.0f); }

void SoundManager::PlayDefaultSound(const AudioClipPtr& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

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
